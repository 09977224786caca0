#include "diary.h"

#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

Diary::Diary(const NoteFolder &folder, Clock clock, bool goOn, FolderWatch::Kinds watchedKinds)
    : messenger(goOn),
      window(fixedFolder(folder.path()), messenger, std::move(clock), std::move(watchedKinds))
{}

QPlainTextEdit *Diary::box() const
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
}

MonthCalendar *Diary::calendar() const
{
    return window.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
}

QDate Diary::today() const
{
    return calendar()->today();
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
