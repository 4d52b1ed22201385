#pragma once
// Text ids of lang_table that the shell adds for what the original program did not say.

#include <cstdint>

inline constexpr std::int16_t kTextHelpFileMissing = 9500;   // followed by the file's path
inline constexpr std::int16_t kTextHelpCaption = 9502;
inline constexpr std::int16_t kTextDamagedFile = 9700;       // File / Open of a file that is no sound database
inline constexpr std::int16_t kTextReadOnlyFile = 9851;
inline constexpr std::int16_t kTextReadOnlyFolder = 9801;   // followed by the folder's path
inline constexpr std::int16_t kTextBrokenLink = 9966;       // followed by the path: a link leading to no file
inline constexpr std::int16_t kTextNotOrdinaryFile = 9556;  // followed by the path: File / Open of a pipe, device...
// A new file's folder refused before any question: the first line, then why and the folder.
inline constexpr std::int16_t kTextNewFileFolderRefused = 9506;
inline constexpr std::int16_t kTextFolderMissing = 9507;
inline constexpr std::int16_t kTextFolderTakesNoFile = 9557;
inline constexpr std::int16_t kTextTransferError = 9540;     // a bulk transfer stopped by an error
inline constexpr std::int16_t kTextTableNotRead = 9580;     // followed by the path of the file

// Mode On-Line without its work database: the program stays off-line.
inline constexpr std::int16_t kTextWorkDatabaseNotMade = 9998;
inline constexpr std::int16_t kTextWorkDatabaseNotMadeDiskFull = 9989;
inline constexpr std::int16_t kTextWorkDatabaseNotMadeBecause = 9999;   // followed by the system's reason

// How a bulk run that did not go through ends.
inline constexpr std::int16_t kTextUploadStopped = 9860;
inline constexpr std::int16_t kTextDownloadStopped = 9861;
inline constexpr std::int16_t kTextVerifyStopped = 9862;
inline constexpr std::int16_t kTextStoppedAt = 9863;           // %1: the title of the position
inline constexpr std::int16_t kTextTablesSent = 9864;          // %1 of %2
inline constexpr std::int16_t kTextTablesReceived = 9865;      // %1 of %2
inline constexpr std::int16_t kTextOthersKeptTheirRows = 9866;
inline constexpr std::int16_t kTextNewFileNotMade = 9512;   // a download into a new file that did not bring every table
inline constexpr std::int16_t kTextUploadRefused = 9867;       // followed by the tables, one a line
inline constexpr std::int16_t kTextDownloadRefused = 9868;
inline constexpr std::int16_t kTextNotInSystem = 9869;
inline constexpr std::int16_t kTextUploadPartly = 9870;
inline constexpr std::int16_t kTextDownloadPartly = 9871;
inline constexpr std::int16_t kTextRunCanceled = 9872;
inline constexpr std::int16_t kTextNotAnswered = 9926;          // followed by the tables, one a line
inline constexpr std::int16_t kTextStepStopped = 9928;          // a step of the transfer window
inline constexpr std::int16_t kTextVerificationStopped = 9929;  // the transfer window's status line

// The transfer window's status lines, its Close button and the verification's summary.
inline constexpr std::int16_t kTextTransferClose = 102;
inline constexpr std::int16_t kTextTransferDone = 9547;
inline constexpr std::int16_t kTextUploadLineCanceled = 9548;
inline constexpr std::int16_t kTextUploadLineFailed = 9549;
inline constexpr std::int16_t kTextVerifying = 9550;
inline constexpr std::int16_t kTextVerified = 9551;
inline constexpr std::int16_t kTextVerifiedCounts = 9552;   // %1 same, %2 not same, %3 no data

// The transfer window's grids: a step under way, the verification's results, the headings and
// the three steps of an upload with verification.
inline constexpr std::int16_t kTextStepRunning = 9553;
inline constexpr std::int16_t kTextResultSame = 9562;
inline constexpr std::int16_t kTextResultNotSame = 9567;
inline constexpr std::int16_t kTextResultNoData = 9568;
inline constexpr std::int16_t kTextResultHeading = 9569;
inline constexpr std::int16_t kTextMmcNameHeading = 8338;
inline constexpr std::int16_t kTextStepHeading = 9573;
inline constexpr std::int16_t kTextDescriptionHeading = 273;
inline constexpr std::int16_t kTextStatusHeading = 9574;
inline constexpr std::int16_t kTextStepUpload = 9575;
inline constexpr std::int16_t kTextStepDownload = 9576;
inline constexpr std::int16_t kTextStepVerify = 9577;

// The difference viewer of a verified upload.
inline constexpr std::int16_t kTextDiffTitle = 9578;          // %1: the MMC
inline constexpr std::int16_t kTextDiffSearchFrame = 9579;
inline constexpr std::int16_t kTextDiffAdded = 9581;
inline constexpr std::int16_t kTextDiffModified = 9582;
inline constexpr std::int16_t kTextDiffNoOption = 9583;
inline constexpr std::int16_t kTextDiffNotFound = 9584;
