// Any bytes a note file may hold come back unchanged once read as text and written again, and
// a note that is valid UTF-8 reads as exactly its characters, a leading byte-order mark included.
#include "codepage.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString text = CodePage::toText(bytes);
    if (CodePage::toBytes(text) != bytes)
        std::abort();

    QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom);
    const QString plain = strict.decode(bytes);
    if (!strict.hasError() && text != plain)
        std::abort();
    return 0;
}
