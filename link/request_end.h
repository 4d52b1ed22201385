#pragma once
// The end of a request as its caller tells it. Whatever a caller shows or fills from a reply,
// it does so only when the request went through; any other end is told in one box. The link
// itself tells a lost or failed link, the system's logout and a reply the file did not take;
// the rest is told here, and a state not named here is told as a request not completed.

#include <QString>

#include <functional>

// True when the reply came and the file took it, the program is still on-line and no notice of
// another PC is pending. Otherwise the technician has been told how the request ended, once:
// `noSuchMmc` is the caller's text for a system without the MMC. Another PC's notice ends the
// on-line mode through `goOffLine` before its box tells it.
bool RequestWentThrough(const QString& noSuchMmc, const std::function<void()>& goOffLine);

// Another PC's notice: the on-line mode ends through `goOffLine`, then one box tells it.
void TellOtherUser(const std::function<void()>& goOffLine);

// A request that is not answered: the system did not accept it (text 9945).
constexpr std::int16_t kTextRequestRefused = 9945;
