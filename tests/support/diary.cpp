#include "diary.h"

#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

Diary::Diary(const NoteFolder &folder, bool goOn)
    : messenger(goOn), window(fixedFolder(folder.path()), messenger)
{}

QPlainTextEdit *Diary::box() const
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
}

MonthCalendar *Diary::calendar() const
{
    return window.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
}

QPushButton *Diary::button(const char *name) const
{
    return window.findChild<QPushButton *>(QLatin1String(name));
}

bool Diary::pendingEdit() const
{
    return button("BtValider")->isEnabled() && button("BtAnnuler")->isEnabled();
}

bool Diary::clean() const
{
    return !button("BtValider")->isEnabled() && !button("BtAnnuler")->isEnabled();
}

void Diary::type(const QString &text) const
{
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    UserActions::typeText(box(), text);
}

void Diary::click(const char *name)
{
    UserActions::clickButton(&window, name);
}
