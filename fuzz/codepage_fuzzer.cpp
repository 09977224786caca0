// Any bytes a note file may hold come back unchanged once read as text and written again, in the
// code page they were read in, and so do the bytes of a file name; a note that is valid UTF-8
// reads as exactly its characters, a leading byte-order mark included, and any valid text saved
// in either code page reads back as itself.
#include "codepage.h"
#include "windows1252.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

namespace {

bool isValidText(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Encoded into a byte array, so that the encoder runs and counts what it cannot encode.
    [[maybe_unused]] const QByteArray encoded = encoder.encode(text);
    return !encoder.hasError();
}

// Valid text saved in either code page reads back as itself.
void checkSaved(QStringView text)
{
    for (const NoteCoding coding : {NoteCoding::Utf8, NoteCoding::Windows1252}) {
        if (CodePage::noteText(CodePage::noteBytes(text, coding).bytes).text != text)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString name = CodePage::toText(bytes);
    if (CodePage::toBytes(name) != bytes)
        std::abort();

    const NoteText note = CodePage::noteText(bytes);
    const NoteBytes back = CodePage::noteBytes(note.text, note.coding);
    if (back.bytes != bytes || back.coding != note.coding)
        std::abort();
    if (note.coding == NoteCoding::Windows1252 && note.text != Windows1252::toText(bytes))
        std::abort();

    QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom);
    const QString plain = strict.decode(bytes);
    if (!strict.hasError() && (name != plain || note.text != plain))
        std::abort();

    if (isValidText(note.text))
        checkSaved(note.text);
    // The same bytes as a Windows text, which may hold anything, UTF-8 look-alikes included.
    checkSaved(Windows1252::toText(bytes));
    return 0;
}
