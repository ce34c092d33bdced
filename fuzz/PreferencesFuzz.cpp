// The settings file. Values that read must write and read back with the same types and values:
// an integer stays an integer, a flag a flag, across a restart.
#include "FuzzSupport.h"
#include "platform/PreferenceStore.h"

namespace {
// QVariant's own == converts between number types; the store promises the type itself.
bool same(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType().id() == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        return left.size() == right.size() && std::equal(left.cbegin(), left.cend(), right.cbegin(), same);
    }
    if (a.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        return left.keys() == right.keys()
            && std::equal(left.cbegin(), left.cend(), right.cbegin(), same);
    }
    return a == b;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QVariantMap> values = PreferenceStore::fromJson(FuzzSupport::bytes(data, size));
    if (!values)
        return 0;
    for (auto it = values->cbegin(); it != values->cend(); ++it)
        FuzzSupport::check(same(PreferenceStore::normalized(*it), *it), "every value read is in the store's form", it.key());
    const QByteArray written = PreferenceStore::toJson(*values);
    const std::optional<QVariantMap> reread = PreferenceStore::fromJson(written);
    FuzzSupport::check(reread.has_value(), "written settings read back", QString::fromUtf8(written));
    FuzzSupport::check(same(*reread, *values), "written settings read back unchanged", QString::fromUtf8(written));
    return 0;
}
