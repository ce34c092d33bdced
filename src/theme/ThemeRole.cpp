/*
 * Answers what a role is called in files, what it is called on screen and which editor section
 * lists it. All three answers come from one table indexed by the role's numeric value, so the
 * table must keep the order of the enumeration. The reverse lookup scans the same table, so both
 * directions agree on the spelling.
 */
#include "theme/ThemeRole.h"

namespace {
struct RoleInfo {
    const char16_t* raw;
    const char16_t* displayName;
    ThemeEditorSection section;
};

// Indexed by the role's declaration order.
constexpr std::array<RoleInfo, themeRoleCount> roleInfo{{
    {u"chatBackground", u"Chat Background", ThemeEditorSection::surfaces},
    {u"toolbarBackground", u"Toolbar Background", ThemeEditorSection::surfaces},
    {u"toolbarForeground", u"Toolbar Text", ThemeEditorSection::surfaces},
    {u"userBubbleBackground", u"User Message", ThemeEditorSection::messages},
    {u"userBubbleForeground", u"User Message Text", ThemeEditorSection::messages},
    {u"assistantBubbleBackground", u"Assistant Message", ThemeEditorSection::messages},
    {u"assistantBubbleForeground", u"Assistant Message Text", ThemeEditorSection::messages},
    {u"composerBackground", u"Composer Background", ThemeEditorSection::composer},
    {u"composerForeground", u"Composer Text", ThemeEditorSection::composer},
    {u"accent", u"Accent", ThemeEditorSection::composer},
    {u"accentOnAccent", u"On Accent", ThemeEditorSection::composer},
    {u"codeBackground", u"Code Background", ThemeEditorSection::code},
    {u"codeForeground", u"Code Text", ThemeEditorSection::code},
    {u"drawerBackground", u"Drawer Background", ThemeEditorSection::drawer},
    {u"drawerForeground", u"Drawer Text", ThemeEditorSection::drawer},
    {u"drawerAccent", u"Drawer Accent", ThemeEditorSection::drawer},
    {u"secondaryLabel", u"Secondary Text", ThemeEditorSection::chrome},
    {u"separator", u"Separator", ThemeEditorSection::chrome},
    {u"chipFill", u"Chip Fill", ThemeEditorSection::chrome},
}};

// The role must be a declared one, as the index is not checked. For example, separator has the
// value 17 and finds the eighteenth row.
const RoleInfo& info(ThemeRole role)
{
    return roleInfo[static_cast<std::size_t>(role)];
}
} // namespace

QString rawValue(ThemeRole role)
{
    return QString::fromUtf16(info(role).raw);
}

std::optional<ThemeRole> themeRoleFromRaw(QStringView raw)
{
    // Compares views of the table texts, so no string is built per role. The match is exact, and a
    // text that names no role gives nothing.
    for (ThemeRole role : allThemeRoles) {
        if (raw == QStringView(info(role).raw))
            return role;
    }
    return std::nullopt;
}

QString displayName(ThemeRole role)
{
    return QString::fromUtf16(info(role).displayName);
}

ThemeEditorSection section(ThemeRole role)
{
    return info(role).section;
}
