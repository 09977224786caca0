#include "linebreaks.h"

#include <algorithm>

namespace {

static_assert(std::size(LineBreakForms) == std::size_t(LineBreak::FrameEnd) + 1);
static_assert(std::all_of(std::begin(LineBreakForms), std::end(LineBreakForms),
                          [](const LineBreakForm &form) {
                              return &form - LineBreakForms == std::ptrdiff_t(form.lineBreak);
                          }));

bool startsBreak(char16_t c)
{
    return std::any_of(std::begin(LineBreakForms), std::end(LineBreakForms),
                       [c](const LineBreakForm &form) { return form.text.front() == c; });
}

// The form of the break that starts text, if one does.
const LineBreakForm *breakAt(QStringView text)
{
    if (!startsBreak(text.front().unicode()))
        return nullptr;
    const auto matches = [text](const LineBreakForm &form) {
        return text.startsWith(QStringView(form.text.data(), qsizetype(form.text.size())));
    };
    const auto *form = std::find_if(std::begin(LineBreakForms), std::end(LineBreakForms), matches);
    return form == std::end(LineBreakForms) ? nullptr : form;
}

} // namespace

SplitText splitLines(QStringView text)
{
    SplitText split;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const LineBreakForm *form = breakAt(text.sliced(i));
        if (form == nullptr)
            continue;
        split.lines.append(text.sliced(lineStart, i - lineStart).toString());
        split.breaks.append(form->lineBreak);
        i += qsizetype(form->text.size()) - 1;
        lineStart = i + 1;
    }
    split.lines.append(text.sliced(lineStart).toString());
    return split;
}

bool hasLineBreak(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return startsBreak(c.unicode()); });
}
