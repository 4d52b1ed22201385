#pragma once
// While it lives, this thread obeys the mode bits of files and folders as any user does, also
// as root: the capability that overrides them is lowered from the thread's effective set and
// raised again at the end. For a user without it nothing changes.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ObeyingFileModes {
public:
    ObeyingFileModes()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ObeyingFileModes()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    ObeyingFileModes(const ObeyingFileModes&) = delete;
    ObeyingFileModes& operator=(const ObeyingFileModes&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};
