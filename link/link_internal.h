#pragma once
// Helpers shared by the link's own source files; not part of its interface.

#include "link/link_controller.h"
#include "link/link_message.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace linkimpl {

LinkController& Link();

// Waits with no time bound of its own: the link's timers end every wait.
void yieldUntil(const std::function<bool()>& done);
// Enabling a timer that may still run: the count starts anew.
void restartTimer(Timer& timer);

void showProgress(const QString& line1, const QString& line2);
void hideProgress();
// The bar a reply or an upload moves: the transfer window's during a bulk download.
LinkProgressBar& replyBar();
void setBar(LinkProgressBar& bar, double value);
void setBarToMaximum(LinkProgressBar& bar);
// Adds 0.1, or sets the maximum when that would reach or pass it.
void raiseBarByTenth(LinkProgressBar& bar);

// text id -> text, and two ids joined by a line break.
QString text(std::int16_t id);
QString twoLines(std::int16_t first, std::int16_t second);
// The message followed by a blank line, text `lead` and the sheets one a line; the message
// alone when no sheet is named.
QString withSheetLines(const QString& message, std::int16_t lead, const QStringList& sheets);
// Leads of those sheet lines: changes the on-line mode's end keeps from the system.
constexpr std::int16_t kTextChangesNotSent = 9850;

std::vector<std::uint8_t> toBytes(const TLinkMessage& message);
// The first 80 bytes of a received payload (zeros behind a shorter one).
TLinkMessage toMessage(const std::vector<std::uint8_t>& payload);

// Event handlers wired by the controller.
void onLanConnect();
void onLanDataArrival();
// tmrMsgWait: the connect or the wait under way is over (LINK_FAILED).
void onMessageWaitTimeout();
// The dial under way ended (LINK_OK: connected): the modem's answer, its carrier or tmrModem.
void endDial(std::uint8_t state);
bool dialConnected();
void onModemEvent();
void onKeepAliveTick();
void onLockOutTick();
// The program's logout, sent where the link still takes it: the link's own message, or another
// form of it (a program-file upload's).
void sendLogoutMessage();
void sendLogout(const std::vector<std::uint8_t>& logout);
// Serial: the login is under way and its answer not yet read. What the system announced on the line
// until then is of the session that ended.
bool readBeforeLoginAnswer();
// Serial: every frame the system announced while no exchange read the line (its notice or its
// logout during a question), taken now; nothing on a LAN link, whose frames are read as they come.
void takeFramesAnnounced();

} // namespace linkimpl
