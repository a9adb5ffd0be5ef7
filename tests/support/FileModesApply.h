#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread meets the folders' and files' modes
// as a user's process does, also where the test runs as root (as CI does):
// the capabilities that override them are out of the thread's effective
// set, and come back when it goes. A thread it starts meanwhile inherits
// the same.
class FileModesApply {
public:
    FileModesApply() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lessened[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lessened[capability / 32].effective &= ~(1u << (capability % 32));
        lessened_ = ::syscall(SYS_capset, &header_, lessened) == 0;
    }
    ~FileModesApply() {
        if (lessened_) (void)::syscall(SYS_capset, &header_, saved_);
    }
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lessened_ = false;
};
