// The URL reader's gate on any text a model might write, with a resolver that answers at once from
// the input's last bytes. A URL that passes must still satisfy every rule the gate enforces.
#include "FuzzSupport.h"
#include "engine/PublicURLPolicy.h"

#include <QCoro/QCoroTask>
#include <fuzzer/FuzzedDataProvider.h>

namespace {
class FixedResolver final : public HostResolver {
public:
    explicit FixedResolver(QList<Address> answer) : m_answer(std::move(answer)) {}
    QCoro::Task<QList<Address>> resolve(QString) const override { co_return m_answer; }

private:
    QList<Address> m_answer;
};

QList<HostResolver::Address> answerFrom(FuzzedDataProvider& input)
{
    QList<HostResolver::Address> answer;
    const int count = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i) {
        const bool v6 = input.ConsumeBool();
        QByteArray bytes(v6 ? 16 : 4, '\0');
        for (char& b : bytes)
            b = char(input.ConsumeIntegral<quint8>());
        answer.append({v6 ? HostResolver::Address::Family::IPv6 : HostResolver::Address::Family::IPv4, bytes});
    }
    return answer;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // The integers come from the end of the input, so a plain URL as a seed stays mostly a URL.
    auto resolver = std::make_shared<FixedResolver>(answerFrom(input));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    const PublicURLPolicy::Result result = QCoro::waitFor(PublicURLPolicy::validate(text, resolver));
    if (!result.ok()) {
        FuzzSupport::check(result.addresses.isEmpty(), "a refusal hands out no address to connect to");
        return 0;
    }
    const QUrl& url = result.url;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    FuzzSupport::check(url.isValid() && url.scheme() == QLatin1String("https"), "only valid HTTPS URLs pass", text);
    FuzzSupport::check(!host.isEmpty() && !PublicURLPolicy::isBlockedHostname(host), "only public host names pass", text);
    FuzzSupport::check(url.userInfo().isEmpty() && !url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@')),
                       "no credentials pass", text);
    FuzzSupport::check(!result.addresses.isEmpty(), "a URL passes with the addresses to connect to", text);
    for (const HostResolver::Address& address : result.addresses)
        FuzzSupport::check(PublicURLPolicy::isPublicAddress(address), "only public addresses pass", text);
    return 0;
}
