#include "platform/PamDeviceAuthenticator.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <string.h>
#include <optional>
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

// What the conversation needs: the password for hidden prompts and where the system's messages go.
struct Conversation {
    const char* password;
    const DeviceAuthenticator::Notice* notice;
};

void tell(const Conversation& conversation, int style, const char* text)
{
    if (!text || !*conversation.notice)
        return;
    const QString message = QString::fromLocal8Bit(text).trimmed();
    if (message.isEmpty())
        return;
    const auto kind = style == PAM_ERROR_MSG ? DeviceAuthMessage::Kind::Error : DeviceAuthMessage::Kind::Info;
    try {
        (*conversation.notice)({kind, message});
    } catch (...) { // nothing may unwind through PAM; a message lost costs only its text
    }
}

// Answers every hidden prompt with the password and hands every message on; messages need no
// answer. A visible prompt (a user name, a one-time code) is something we cannot answer, so the
// transaction stops there.
int converse(int count, const struct pam_message** messages, struct pam_response** responses, void* data)
{
    const auto& conversation = *static_cast<const Conversation*>(data);
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            replies[i].resp = strdup(conversation.password);
            if (!replies[i].resp) {
                dropReplies(replies, count);
                return PAM_BUF_ERR;
            }
            break;
        case PAM_TEXT_INFO:
        case PAM_ERROR_MSG:
            tell(conversation, messages[i]->msg_style, messages[i]->msg);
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

namespace {
// One thing the transaction reports: a message, or (last of all) its answer.
struct Step {
    std::optional<DeviceAuthMessage> message;
    DeviceAuthResult result;
};

void transact(QPromise<Step>& promise, const QString& service, const QString& configDir, const QString& password)
{
    const DeviceAuthResult result = PamDeviceAuthenticator::run(
        service, configDir, QString(), password,
        [&promise](const DeviceAuthMessage& message) { promise.addResult(Step{message, {}}); });
    promise.addResult(Step{std::nullopt, result});
}
}

void PamDeviceAuthenticator::authenticate(const QString& password, QObject* context, Done done, Notice notice)
{
    // The watcher lives on the context's thread and goes with the context: it hands over each step
    // in the order the transaction made it, also those made before it was watching.
    auto* watcher = new QFutureWatcher<Step>(context);
    QObject::connect(watcher, &QFutureWatcherBase::resultReadyAt, watcher,
                     [watcher, done = std::move(done), notice = std::move(notice)](int index) {
                         const Step step = watcher->resultAt(index);
                         if (step.message) {
                             if (notice)
                                 notice(*step.message);
                             return;
                         }
                         watcher->deleteLater();
                         // `done` may destroy the context, and the watcher with it: not inside its signal.
                         QMetaObject::invokeMethod(
                             watcher->parent(), [done, result = step.result] { done(result); }, Qt::QueuedConnection);
                     });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &transact, m_service, m_configDir, password));
}

DeviceAuthResult PamDeviceAuthenticator::run(const QString& service, const QString& configDir, const QString& userName,
                                             const QString& password, const Notice& notice)
{
    const QString user = userName.isEmpty() ? currentUserName() : userName;
    if (user.isEmpty())
        return {Outcome::Unavailable, QStringLiteral("The current user has no account entry.")};

    QByteArray secret = password.toUtf8();
    Conversation state{secret.constData(), &notice};
    const pam_conv conversation{&converse, &state};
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
