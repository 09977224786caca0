#include "textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

// Spelling in the text box, with Debian's French dictionary (hunspell-fr): what it underlines,
// the context menu and its switch, the checking of a long note, and what screen readers read.
// Settings and the personal word list go to a configuration folder of the test's own.
class TestTextBoxSpelling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void underlinesMisspelledWordsAlone_data();
    void underlinesMisspelledWordsAlone();
    void editsAreCheckedAsTyped();
    void longNoteIsCheckedShownLinesFirst();
    void underlinesAreNoEdit();
    void menuStartsWithSuggestions();
    void suggestionReplacesTheWord();
    void menuKeyOpensTheMenuAtTheCursor();
    void addedWordIsKnownFromThenOn();
    void checkingSwitchIsRemembered();
    void switchThatCannotBeKeptSaysSo();
    void noDictionaryLeavesTheBoxAsItWas();
    void screenReadersReadMisspelledRanges();

private:
    // A shown box with the French dictionary loaded, as after its first paint.
    std::unique_ptr<TextBox> shownBox(const QStringList &languages = {QStringLiteral("fr_FR")});
    // The context menu that the mouse opens on the document position.
    QMenu *menuAt(int position);

    std::unique_ptr<TextBox> m_box;
};

namespace {

// The underlined words of the box, line by line, as the box draws them.
QStringList underlined(const TextBox &box)
{
    QStringList words;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

const QString AddWord = QStringLiteral("Ajouter au dictionnaire");
const QString CheckSpelling = QStringLiteral("Vérifier l'orthographe");

} // namespace

std::unique_ptr<TextBox> TestTextBoxSpelling::shownBox(const QStringList &languages)
{
    auto box = std::make_unique<TextBox>();
    box->setSpellingLanguages(languages);
    box->resize(360, 120);
    box->show();
    if (!QTest::qWaitForWindowActive(box.get()))
        return nullptr;
    // The dictionary comes after the first paint, by itself.
    QCoreApplication::processEvents();
    return box;
}

QMenu *TestTextBoxSpelling::menuAt(int position)
{
    QTextCursor cursor(m_box->document());
    cursor.setPosition(position);
    const QPoint point = m_box->cursorRect(cursor).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, m_box->viewport()->mapToGlobal(point));
    QApplication::sendEvent(m_box->viewport(), &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void TestTextBoxSpelling::init()
{
    QFile::remove(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                      .filePath(QCoreApplication::applicationName() + QStringLiteral(".conf")));
    m_box = shownBox();
    QVERIFY(m_box);
    QTRY_VERIFY(m_box->hasDictionary());
    QVERIFY(m_box->checksSpelling());
}

void TestTextBoxSpelling::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_box.reset();
}

void TestTextBoxSpelling::underlinesMisspelledWordsAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("misspelled");
    // Each text ends with a mistake, which shows that the checking ran.
    QTest::newRow("accents and apostrophes")
        << QStringLiteral("Aujourd'hui, l'école était fermée ; l’été s’achève. Erreurr")
        << QStringList{"Erreurr"};
    QTest::newRow("hyphenated words")
        << QStringLiteral("Peut-être viendra-t-il, c'est-à-dire vingt-et-un porte-monnaies. "
                          "porte-monaie")
        << QStringList{"monaie"};
    QTest::newRow("capitals at a sentence's start")
        << QStringLiteral("Demain. École. Où ? Ça va. Bonjourr") << QStringList{"Bonjourr"};
    QTest::newRow("numbers and dates")
        << QStringLiteral("Le 24/12/2026 à 18h30, 3e fois, 1 000 €, le XXIe siècle. Fautte")
        << QStringList{"Fautte"};
    QTest::newRow("every line, every break")
        << QStringLiteral("Premièrre ligne\r\nseconde lignne\ntroisième\rquatrièmme")
        << QStringList{"Premièrre", "lignne", "quatrièmme"};
    QTest::newRow("mistakes within a line")
        << QStringLiteral("Je suiss allé a l'écolle.") << QStringList{"suiss", "l'écolle"};
}

void TestTextBoxSpelling::underlinesMisspelledWordsAlone()
{
    QFETCH(QString, text);
    QFETCH(QStringList, misspelled);
    m_box->putText(text);
    QCOMPARE(underlined(*m_box), misspelled);
    QCOMPARE(m_box->text(), text);
}

void TestTextBoxSpelling::editsAreCheckedAsTyped()
{
    m_box->putText(QStringLiteral("Il fait beau."));
    QCOMPARE(underlined(*m_box), QStringList());
    QTest::keyClick(m_box.get(), Qt::Key_End);
    QTest::keyClicks(m_box.get(), QStringLiteral(" Nuagess"));
    QCOMPARE(underlined(*m_box), QStringList{"Nuagess"});
    QTest::keyClick(m_box.get(), Qt::Key_Backspace);
    QCOMPARE(m_box->text(), QStringLiteral("Il fait beau. Nuages"));
    QCOMPARE(underlined(*m_box), QStringList());
    // Undone, the mistake is underlined again, and redone, not.
    QTest::keyClick(m_box.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_box->text(), QStringLiteral("Il fait beau. Nuagess"));
    QCOMPARE(underlined(*m_box), QStringList{"Nuagess"});
    QTest::keyClick(m_box.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(underlined(*m_box), QStringList());
}

void TestTextBoxSpelling::longNoteIsCheckedShownLinesFirst()
{
    QStringList lines(3000, QStringLiteral("Le petit chat dort sur la table et rêve de souris."));
    lines.first() = QStringLiteral("Premièrre ligne");
    lines.last() = QStringLiteral("Dernièrre ligne");
    const QString note = lines.join(QStringLiteral("\r\n"));
    m_box->putText(note);
    // The shown lines at once, the last ones later, while idle.
    QCOMPARE(underlined(*m_box), QStringList{"Premièrre"});
    QTRY_COMPARE(underlined(*m_box), (QStringList{"Premièrre", "Dernièrre"}));
    QCOMPARE(m_box->text(), note);

    // Scrolled into view, the lines are checked before the idle checking reaches them.
    m_box->putText(note);
    m_box->verticalScrollBar()->setValue(m_box->verticalScrollBar()->maximum());
    QCOMPARE(underlined(*m_box), (QStringList{"Premièrre", "Dernièrre"}));

    // Pasted, so large a text is checked while idle too, and whole.
    m_box->putText(QStringLiteral("Débutt\r\n"));
    QTest::keyClick(m_box.get(), Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(note);
    QTest::keyClick(m_box.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_box->text(), QStringLiteral("Débutt\r\n") + note);
    QTRY_COMPARE(underlined(*m_box), (QStringList{"Débutt", "Premièrre", "Dernièrre"}));
}

// Underlining and taking the underlines away are no edit: the text, its undo history and its
// modified state stay, and neither the box nor its document tells of a change.
void TestTextBoxSpelling::underlinesAreNoEdit()
{
    const QString note = QStringLiteral("Unn\r\ndeuxx\nétéé\u2029quatree\r");
    m_box->putText(note);
    QTest::keyClick(m_box.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_box.get(), QStringLiteral("cinqq"));
    QTextDocument *document = m_box->document();
    const QString text = m_box->text();
    const int undoSteps = document->availableUndoSteps();
    QVERIFY(document->isModified());
    QSignalSpy edited(m_box.get(), &TextBox::edited);
    QSignalSpy changes(document, &QTextDocument::contentsChange);
    QCOMPARE(underlined(*m_box), (QStringList{"Unn", "deuxx", "étéé", "quatree", "cinqq"}));

    QMenu *menu = menuAt(1);
    QVERIFY(menu);
    actionNamed(*menu, CheckSpelling)->trigger();
    QVERIFY(!m_box->checksSpelling());
    QCOMPARE(underlined(*m_box), QStringList());
    menu = menuAt(1);
    QVERIFY(menu);
    actionNamed(*menu, CheckSpelling)->trigger();
    QTRY_COMPARE(underlined(*m_box), (QStringList{"Unn", "deuxx", "étéé", "quatree", "cinqq"}));

    QCOMPARE(m_box->text(), text);
    QCOMPARE(document->availableUndoSteps(), undoSteps);
    QVERIFY(document->isModified());
    QCOMPARE(edited.count(), 0);
    QCOMPARE(changes.count(), 0);
    // The typing is still undone in one step, and the loaded note is back.
    document->undo();
    QCOMPARE(m_box->text(), note);
    QVERIFY(!document->isUndoAvailable());
}

void TestTextBoxSpelling::menuStartsWithSuggestions()
{
    m_box->putText(QStringLiteral("Un chatt noir."));
    QMenu *menu = menuAt(5);
    QVERIFY(menu);
    const QStringList texts = actionTexts(*menu);
    const qsizetype add = texts.indexOf(AddWord);
    QVERIFY2(add > 0, qPrintable(texts.join(u'|')));
    QVERIFY(texts.first(add).contains(QStringLiteral("chat")));
    QCOMPARE(texts[add + 1], CheckSpelling);
    QVERIFY(actionNamed(*menu, CheckSpelling)->isChecked());
    QCOMPARE(texts[add + 2], QStringLiteral("--"));
    // Qt's own entries follow, all of them.
    const std::unique_ptr<QMenu> qts(m_box->createStandardContextMenu());
    QCOMPARE(texts.sliced(add + 3), actionTexts(*qts));
    menu->close();

    // On a correct word, the switch alone heads Qt's menu.
    menu = menuAt(1);
    QVERIFY(menu);
    QCOMPARE(actionTexts(*menu).first(2), (QStringList{CheckSpelling, "--"}));
}

void TestTextBoxSpelling::suggestionReplacesTheWord()
{
    m_box->putText(QStringLiteral("Un chatt noir."));
    QSignalSpy edited(m_box.get(), &TextBox::edited);
    QMenu *menu = menuAt(8);
    QVERIFY(menu);
    actionNamed(*menu, QStringLiteral("chat"))->trigger();
    menu->close();
    QCOMPARE(m_box->text(), QStringLiteral("Un chat noir."));
    QCOMPARE(underlined(*m_box), QStringList());
    // Replacing is an edit, undone in one step.
    QVERIFY(edited.count() > 0);
    m_box->document()->undo();
    QCOMPARE(m_box->text(), QStringLiteral("Un chatt noir."));
}

void TestTextBoxSpelling::menuKeyOpensTheMenuAtTheCursor()
{
    m_box->putText(QStringLiteral("Bonjour, chatt."));
    QTextCursor cursor(m_box->document());
    cursor.setPosition(11);
    m_box->setTextCursor(cursor);
    // What Qt's window sends the focused widget for the menu key (the real key, under X, is in
    // the desktop tests): the event at the cursor, from the keyboard.
    const QPoint at = m_box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, m_box->mapToGlobal(at));
    QApplication::sendEvent(m_box.get(), &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(actionNamed(*menu, QStringLiteral("chat")));
    QVERIFY(actionNamed(*menu, AddWord));
    // Opened at the cursor, not at the pointer.
    QVERIFY(menu->geometry().contains(m_box->viewport()->mapToGlobal(m_box->cursorRect().center()) +
                                      QPoint(1, 1)));
}

void TestTextBoxSpelling::addedWordIsKnownFromThenOn()
{
    m_box->putText(QStringLiteral("Orvanerie et Orvanerie."));
    QCOMPARE(underlined(*m_box), (QStringList{"Orvanerie", "Orvanerie"}));
    QMenu *menu = menuAt(2);
    QVERIFY(menu);
    actionNamed(*menu, AddWord)->trigger();
    menu->close();
    QCOMPARE(underlined(*m_box), QStringList());
    QCOMPARE(m_box->text(), QStringLiteral("Orvanerie et Orvanerie."));

    // In the personal word list that Enchant keeps for every program.
    QFile words(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                    .filePath(QStringLiteral("enchant/fr_FR.dic")));
    QVERIFY(words.open(QIODevice::ReadOnly));
    QVERIFY(words.readAll().split('\n').contains("Orvanerie"));
    const std::unique_ptr<TextBox> other = shownBox();
    QVERIFY(other);
    QTRY_VERIFY(other->checksSpelling());
    other->putText(QStringLiteral("Orvanerie"));
    QCOMPARE(underlined(*other), QStringList());
}

void TestTextBoxSpelling::checkingSwitchIsRemembered()
{
    m_box->putText(QStringLiteral("Fautte"));
    QMenu *menu = menuAt(1);
    QVERIFY(menu);
    actionNamed(*menu, CheckSpelling)->trigger();
    menu->close();
    QVERIFY(!m_box->checksSpelling());
    QCOMPARE(underlined(*m_box), QStringList());
    m_box->putText(QStringLiteral("Encore une fautte"));
    QCOMPARE(underlined(*m_box), QStringList());

    // The next start keeps it off, and the switch there says so, until it is turned on again.
    m_box = shownBox();
    QVERIFY(m_box);
    QTRY_VERIFY(m_box->hasDictionary());
    QVERIFY(!m_box->checksSpelling());
    m_box->putText(QStringLiteral("Fautte"));
    menu = menuAt(1);
    QVERIFY(menu);
    QCOMPARE(actionTexts(*menu).first(2), (QStringList{CheckSpelling, "--"}));
    QVERIFY(!actionNamed(*menu, CheckSpelling)->isChecked());
    actionNamed(*menu, CheckSpelling)->trigger();
    menu->close();
    QCOMPARE(underlined(*m_box), QStringList{"Fautte"});
    m_box = shownBox();
    QVERIFY(m_box);
    QTRY_VERIFY(m_box->checksSpelling());
}

void TestTextBoxSpelling::switchThatCannotBeKeptSaysSo()
{
    // A folder where the settings file should be: no one may write it, root neither.
    const QString settings = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                 .filePath(QCoreApplication::applicationName() + ".conf");
    QVERIFY(QDir().mkpath(settings));
    QSignalSpy notSaved(m_box.get(), &TextBox::spellingSettingNotSaved);
    m_box->putText(QStringLiteral("Fautte"));
    QMenu *menu = menuAt(1);
    QVERIFY(menu);
    actionNamed(*menu, CheckSpelling)->trigger();
    menu->close();
    QVERIFY(QDir(settings).removeRecursively());
    // Off until the diary ends, as asked.
    QCOMPARE(notSaved.count(), 1);
    QVERIFY(!m_box->checksSpelling());
    QCOMPARE(underlined(*m_box), QStringList());
}

void TestTextBoxSpelling::noDictionaryLeavesTheBoxAsItWas()
{
    m_box = shownBox({QStringLiteral("xx_XX")});
    QVERIFY(m_box);
    m_box->putText(QStringLiteral("Fautte"));
    QCOMPARE(underlined(*m_box), QStringList());
    QMenu *menu = menuAt(1);
    QVERIFY(menu);
    QVERIFY(!m_box->hasDictionary());
    QVERIFY(!m_box->checksSpelling());
    const QStringList texts = actionTexts(*menu);
    QCOMPARE(texts.first(2),
             (QStringList{"Aucun dictionnaire d'orthographe n'est installé", "--"}));
    QVERIFY(!menu->actions().first()->isEnabled());
    QVERIFY(!texts.contains(CheckSpelling));
    const std::unique_ptr<QMenu> qts(m_box->createStandardContextMenu());
    QCOMPARE(texts.sliced(2), actionTexts(*qts));
}

void TestTextBoxSpelling::screenReadersReadMisspelledRanges()
{
    m_box->putText(QStringLiteral("Un chatt noir\r\nsuiss"));
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(m_box.get())->textInterface();
    QVERIFY(text);
    struct Run
    {
        int offset, start, end;
        bool misspelled;
    };
    // Within the word, on its edges, between words, on the second line and at the end.
    const Run runs[] = {{0, 0, 3, false},  {3, 3, 8, true},    {7, 3, 8, true},
                        {8, 8, 14, false}, {13, 8, 14, false}, {14, 14, 19, true},
                        {-2, 0, 3, false}, {19, 14, 19, true}, {-1, 14, 19, true}};
    for (const Run &run : runs) {
        int start = -1;
        int end = -1;
        const QString attributes = text->attributes(run.offset, &start, &end);
        QVERIFY2(attributes.contains(QStringLiteral("font-family:")), qPrintable(attributes));
        QCOMPARE(attributes.contains(QStringLiteral("invalid:spelling;")), run.misspelled);
        QCOMPARE(start, run.start);
        QCOMPARE(end, run.end);
    }
    // Qt's own answers for the text itself.
    QCOMPARE(text->text(3, 8), QStringLiteral("chatt"));
}

int main(int argc, char *argv[])
{
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestTextBoxSpelling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textboxspelling.moc"
