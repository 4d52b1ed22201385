#include "link/request_end.h"

#include "core/dialogs.h"
#include "link/link.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

namespace {

constexpr std::int16_t kTextNoValidReply = 2309;
constexpr std::int16_t kTitleCommunicationError = 2308;

// The states whose box the link has shown by the time the request returns.
bool toldByTheLink(std::uint8_t state)
{
    switch (state) {
    case LINK_FAILED:
    case LINK_LOST:
    case LINK_LOGGED_OUT:
    case LINK_NOT_STORED:
        return true;
    default:
        return false;
    }
}

void tell(const QString& message)
{
    Windows().hideProgress();
    dialogs::msgBox(message, dialogs::OKOnly | dialogs::Critical, LoadTitleString(kTitleCommunicationError));
}

} // namespace

void TellOtherUser(const std::function<void()>& goOffLine)
{
    goOffLine();
    tell(OtherUserOffLineText());
}

bool RequestWentThrough(const QString& noSuchMmc, const std::function<void()>& goOffLine)
{
    // A notice that came with the answer, or since, ends the session as one in place of it does.
    if (gnLinkState == LINK_OK && gbOnLine == -1 && !TakeOtherUserNotice())
        return true;   // (taking a notice sets the state LINK_OTHER_USER)
    if (gnLinkState == LINK_OK && gbOnLine != -1)
        return false;   // the system's logout came with the answer: told as it came
    if (toldByTheLink(gnLinkState))
        return false;
    switch (gnLinkState) {
    case LINK_NO_SUCH_MMC:
        Windows().hideProgress();
        dialogs::msgBox(noSuchMmc, dialogs::OKOnly | dialogs::Information);
        break;
    case LINK_OTHER_USER:
        TellOtherUser(goOffLine);
        break;
    case LINK_NOT_ACCEPTED:
        tell(LoadTitleString(kTextRequestRefused));
        break;
    default:
        tell(LoadTitleString(kTextNoValidReply));
        break;
    }
    return false;
}
