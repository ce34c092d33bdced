#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>
#include <qqmlintegration.h>

class AgentEngine;
class ModelMemoryStore;

// The custom instructions of the engine's active provider and selected model: loaded when the
// page comes on screen, capped while typed, and stored by "Save", "Clear" and leaving the page,
// each of which also rewrites the engine's system prompt for that model at once.
//
// The editor always writes the pair whose text it shows. The engine's pair can change while the
// page is open (a live model list arriving can make a stored model the selected one); the draft
// then goes to the pair it was loaded for, and the new pair's text is loaded in its place.
class InstructionsEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY pairChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY pairChanged)
    Q_PROPERTY(QString shortModelName READ shortModelName NOTIFY pairChanged)
    Q_PROPERTY(QString providerCaption READ providerCaption NOTIFY pairChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY draftChanged)
    Q_PROPERTY(bool counterWarning READ counterWarning NOTIFY draftChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY showsClearChanged)
public:
    static constexpr int MaxCharacters = 2000;
    static constexpr int WarningAbove = 1900;

    // The shared instructions store: the one the engine reads when it builds the prompt.
    explicit InstructionsEditorModel(QObject* parent = nullptr);
    InstructionsEditorModel(AgentEngine* engine, ModelMemoryStore* store, QObject* parent = nullptr);
    // A page torn down while shown still stores what was typed.
    ~InstructionsEditorModel() override;

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);

    QString draft() const { return m_draft; }
    // Typing: a text of more than MaxCharacters characters keeps its first MaxCharacters, and
    // `draftChanged` follows every cut, also one that leaves the draft as it was.
    void setDraft(const QString& text);

    // Where typing or a paste at the caret overflows the cap: the editor held `before` (the
    // draft), now holds `after` with its caret at `cursor`, just after what was put in. The
    // range [start, end) of `after` to take out again is the part of the insertion that does not
    // fit (all of a key typed at the cap, the tail of a paste), so what was there before stays
    // and the caret stays where the kept part ends. None (an empty list) when `after` fits, or
    // when taking the insertion out would not bring it within the cap.
    static std::optional<std::pair<qsizetype, qsizetype>> overflow(const QString& before, const QString& after,
                                                                   qsizetype cursor);
    // The same against the draft, for the editor: [start, end] or empty.
    Q_INVOKABLE QVariantList overflowOf(const QString& text, int cursor) const;

    QString providerID() const;
    QString modelID() const;
    QString modelName() const;
    QString shortModelName() const;
    QString providerCaption() const;
    QString counterText() const;
    bool counterWarning() const;
    bool showsClear() const;
    bool isShown() const { return m_shown; }

    // The page came on screen: load the pair's text.
    Q_INVOKABLE void appeared();
    // The page left the screen (back, another section, the window closed): store the draft.
    Q_INVOKABLE void disappeared();
    // Store the draft under the pair and rewrite the system prompt, whatever the store answers.
    Q_INVOKABLE void save();
    // "Save": save() and a haptic tick.
    Q_INVOKABLE void saveTapped();
    // "Clear": an empty draft, saved; no question asked.
    Q_INVOKABLE void clear();

signals:
    void draftChanged();
    void pairChanged();
    void showsClearChanged();

private:
    void onEnginePairChanged();
    void load();
    void setDraftValue(const QString& text);
    void refreshShowsClear();

    QPointer<AgentEngine> m_engine;
    QPointer<ModelMemoryStore> m_store;
    QString m_draft;
    bool m_shown = false;
    bool m_showsClear = false;
    // The pair `m_draft` was loaded for, while the page is shown.
    QString m_loadedProvider;
    QString m_loadedModel;
};
