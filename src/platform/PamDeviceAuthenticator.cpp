#include "platform/PamDeviceAuthenticator.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <string.h>
#include <unistd.h>
#include <vector>

namespace {
using Outcome = DeviceAuthResult::Outcome;

void wipe(char* text)
{
    if (text)
        explicit_bzero(text, std::strlen(text));
}

void dropReplies(pam_response* replies, int count)
{
    for (int i = 0; i < count; ++i) {
        wipe(replies[i].resp);
        std::free(replies[i].resp);
    }
    std::free(replies);
}

// Answers every hidden prompt with the password; messages need no answer. A visible prompt
// (a user name, a one-time code) is something we cannot answer, so the transaction stops there.
int converse(int count, const struct pam_message** messages, struct pam_response** responses, void* password)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            replies[i].resp = strdup(static_cast<const char*>(password));
            if (!replies[i].resp) {
                dropReplies(replies, count);
                return PAM_BUF_ERR;
            }
            break;
        case PAM_TEXT_INFO:
        case PAM_ERROR_MSG:
            break;
        default:
            dropReplies(replies, count);
            return PAM_CONV_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

QString currentUserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

DeviceAuthResult resultFor(int code, pam_handle_t* handle)
{
    const QString text = QString::fromLocal8Bit(pam_strerror(handle, code));
    switch (code) {
    case PAM_SUCCESS:
        return {Outcome::Success, {}};
    case PAM_AUTH_ERR:
        return {Outcome::Failed, {}};
    case PAM_AUTHINFO_UNAVAIL:
    case PAM_MODULE_UNKNOWN:
    case PAM_SERVICE_ERR:
    case PAM_SYSTEM_ERR:
        return {Outcome::Unavailable, text};
    default:
        return {Outcome::Error, text};
    }
}
}

PamDeviceAuthenticator::PamDeviceAuthenticator(QString service, QString configDir)
    : m_service(std::move(service)), m_configDir(std::move(configDir))
{
}

void PamDeviceAuthenticator::authenticate(const QString& password, QObject* context, Done done)
{
    QtConcurrent::run(QThreadPool::globalInstance(), &PamDeviceAuthenticator::run, m_service, m_configDir, QString(),
                      password)
        .then(context, [done = std::move(done)](const DeviceAuthResult& result) { done(result); });
}

DeviceAuthResult PamDeviceAuthenticator::run(const QString& service, const QString& configDir, const QString& userName,
                                             const QString& password)
{
    const QString user = userName.isEmpty() ? currentUserName() : userName;
    if (user.isEmpty())
        return {Outcome::Unavailable, QStringLiteral("The current user has no account entry.")};

    QByteArray secret = password.toUtf8();
    const pam_conv conversation{&converse, secret.data()};
    const QByteArray serviceName = service.toUtf8();
    const QByteArray userNameBytes = user.toLocal8Bit();
    const QByteArray configDirBytes = configDir.toLocal8Bit();

    pam_handle_t* handle = nullptr;
    const int started = pam_start_confdir(serviceName.constData(), userNameBytes.constData(), &conversation,
                                          configDir.isEmpty() ? nullptr : configDirBytes.constData(), &handle);
    DeviceAuthResult result;
    if (started != PAM_SUCCESS) {
        result = {Outcome::Unavailable, QString::fromLocal8Bit(pam_strerror(handle, started))};
        if (handle)
            pam_end(handle, started);
    } else {
        const int code = pam_authenticate(handle, 0);
        result = resultFor(code, handle);
        pam_end(handle, code);
    }
    explicit_bzero(secret.data(), size_t(secret.size()));
    return result;
}
