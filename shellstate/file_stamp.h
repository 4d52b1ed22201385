#pragma once
// Whether a configuration file is as this program last left it, sound: its size, time stamps
// and header are those noted when a check of every page found it sound or when the program
// closed it, and no journal or log of a commit lies beside it. Such a file needs no new read of
// every page before it opens; a file changed outside the program, or left by a run that did
// not end, is checked again.

#include <QString>

bool IsAsLeftSound(const QString& path);

// Notes the file as it is now on disk as sound.
void NoteSoundFile(const QString& path);
