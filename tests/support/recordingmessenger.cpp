#include "recordingmessenger.h"

void RecordingMessenger::warn(const QString &text)
{
    warnings.append(text);
}
