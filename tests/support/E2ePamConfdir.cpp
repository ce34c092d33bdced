// Loaded into the app by the desktop journeys (LD_PRELOAD), never linked into it: PAM reads the
// app lock's service file from the folder QUORSPAN_E2E_PAM_DIR names instead of /etc/pam.d, so a
// journey decides with pam_permit or pam_deny whether the password is accepted, and no real
// account is asked or counted against.
#include <dlfcn.h>
#include <security/pam_appl.h>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int pam_start_confdir(const char* service, const char* user,
                                                                         const struct pam_conv* conversation,
                                                                         const char* confdir, pam_handle_t** handle)
{
    using Start = int (*)(const char*, const char*, const struct pam_conv*, const char*, pam_handle_t**);
    static const auto next = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "pam_start_confdir"));
    if (!next)
        return PAM_SYSTEM_ERR;
    const char* folder = std::getenv("QUORSPAN_E2E_PAM_DIR");
    return next(service, user, conversation, folder && *folder ? folder : confdir, handle);
}
