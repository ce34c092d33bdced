#include "engine/SecretRedactor.h"

#include <gtest/gtest.h>

namespace {
struct RedactionCase {
    const char* name;
    QString text;
    QString expected;
};

const QString pemBody = QStringLiteral("MIIEowIBAAKCAQEAu1SU1LfVLPHCozMxH2Mo4lgOEePzNm0tRgeLezV6ffAt0gun\nVTLw7onLRnrq0/IzW7yWR7QkrmBL7jTKEn5u+qKhbwKfBstIs+bMY2Zkp18gnTxK\n");
const QString rsaBlock = QStringLiteral("-----BEGIN RSA PRIVATE KEY-----\n") + pemBody + QStringLiteral("-----END RSA PRIVATE KEY-----");
}

TEST(SecretRedactor, EachRuleReplacesItsKind)
{
    const std::vector<RedactionCase> cases{
        {"github classic token", "push with ghp_abcdefghijklmnopqrstuvwxyz0123 now", "push with [redacted-github-token] now"},
        {"github fine-grained token", "github_pat_11ABCDEFG0123456789_abcdefghijklmnop", "[redacted-github-token]"},
        {"github prefix in capitals", "GHO_abcdefghijklmnopqrstuvwxyz", "[redacted-github-token]"},
        {"provider secret key", "key sk-ant-api03-abcdefghijklmnopqrstuv end", "key [redacted-api-key] end"},
        {"no word boundary before the prefix", "mask-abcdefghijklmnopqrstuvwxyz", "mask-abcdefghijklmnopqrstuvwxyz"},
        {"slack token", "bot xoxb-123456789012-abcdefABCDEF", "bot [redacted-slack-token]"},
        {"aws access key id", "id AKIAIOSFODNN7EXAMPLE.", "id [redacted-aws-key]."},
        {"aws id in lower case", "akiaiosfodnn7example", "[redacted-aws-key]"},
        {"aws prefix with 17 more is untouched", "AKIAIOSFODNN7EXAMPLE1", "AKIAIOSFODNN7EXAMPLE1"},
        {"pem private key", "key:\n" + rsaBlock + "\ndone", "key:\n[redacted-private-key]\ndone"},
        {"pem key without algorithm, end label differs",
         "-----BEGIN PRIVATE KEY-----\n" + pemBody + "-----END ENCRYPTED PRIVATE KEY-----", "[redacted-private-key]"},
        {"pem begin line without an end line is left", "-----BEGIN PRIVATE KEY-----\n" + pemBody,
         "-----BEGIN PRIVATE KEY-----\n" + pemBody},
        {"two pem blocks give two markers", rsaBlock + "\n\n" + rsaBlock, "[redacted-private-key]\n\n[redacted-private-key]"},
        {"slack webhook", "post to https://hooks.slack.com/services/T000/B000/XXXX please",
         "post to [redacted-webhook] please"},
        {"discord webhook", "https://discord.com/api/webhooks/123456/abcDEF", "[redacted-webhook]"},
        {"credential after a spaced colon", "password : hunter22", "password=[redacted]"},
        {"a 7-character credential is left", "password: hunter2", "password: hunter2"},
        {"quotes: the opening one goes, the closing one stays", "Token = 'abcdefgh123'", "Token=[redacted]'"},
        {"a label inside a longer word", "mytoken=abcdefghijkl rest", "mytoken=[redacted] rest"},
        {"a short scheme word hides the value from the label rule",
         "Authorization: Bearer sk-abcdefghijklmnopqrstuvwxyz", "Authorization: Bearer [redacted-api-key]"},
        {"a provider key after api_key ends with the label marker",
         "api_key=sk-abcdefghijklmnopqrstuvwxyz", "api_key=[redacted]"},
        {"google api key", "AIzaSyA1234567890abcdefghijklmnop", "[redacted-google-key]"},
        {"xai api key", "xai-abcdefghijklmnopqrstuvwx", "[redacted-xai-key]"},
        {"text without secrets is unchanged", "Sort the list by absolute value.", "Sort the list by absolute value."},
        {"empty text", "", ""},
    };
    for (const RedactionCase& c : cases)
        EXPECT_EQ(SecretRedactor::redact(c.text), c.expected) << c.name;
}
