#include "recordingmessenger.h"

void RecordingMessenger::warn(const QString &text)
{
    warnings.append(text);
}

bool RecordingMessenger::ask(const QString &text, const QString &goOnCaption,
                             const QString &leaveCaption)
{
    questions.append(text + QStringLiteral(" | ") + goOnCaption + QStringLiteral(" | ") +
                     leaveCaption);
    return goOn;
}
