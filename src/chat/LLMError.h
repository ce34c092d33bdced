#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the provider clients; thrown from their asynchronous operations. The
// user sees `errorDescription()`, a short actionable sentence built from the case and status.
class LLMError : public std::exception {
public:
    enum class Kind {
        NoKey,    // no API key is stored; payload: the provider's display name
        Http,     // status outside 200..299, or no HTTP reply at all (-1, "no response")
        Decoding, // the reply could not be read; payload: a short technical reason
    };

    static LLMError noKey(const QString& providerName);
    static LLMError http(int statusCode, const QString& body);
    static LLMError decoding(const QString& reason);

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; } // Http only; 0 otherwise
    // The case's text payload: the provider name, the body excerpt or the decoding reason.
    const QString& payload() const { return m_text; }

    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    LLMError(Kind kind, int statusCode, QString text);
    static QString friendlyHTTP(int code, const QString& body);

    Kind m_kind;
    int m_statusCode;
    QString m_text;
    QByteArray m_what;
};
