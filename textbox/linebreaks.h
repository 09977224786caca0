#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <string_view>

// The forms a line break takes in a note: CR LF, lone LF, lone CR, and the characters that the
// text box's document takes for a paragraph or frame mark.
enum class LineBreak { CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };

struct LineBreakForm
{
    LineBreak lineBreak{};
    std::u16string_view text;
};

// Each form's characters, in the order of LineBreak; CR LF comes before lone CR so that a
// reader trying them in turn takes the pair.
inline constexpr LineBreakForm LineBreakForms[] = {
    {LineBreak::CrLf, u"\r\n"},
    {LineBreak::Lf, u"\n"},
    {LineBreak::Cr, u"\r"},
    {LineBreak::ParagraphSeparator, u"\u2029"},
    {LineBreak::FrameStart, u"\uFDD0"},
    {LineBreak::FrameEnd, u"\uFDD1"},
};

constexpr QStringView breakText(LineBreak lineBreak)
{
    const std::u16string_view text = LineBreakForms[std::size_t(lineBreak)].text;
    return QStringView(text.data(), qsizetype(text.size()));
}

// A text cut at its line breaks: one more line than breaks, breaks[i] ending lines[i].
struct SplitText
{
    QStringList lines;
    QList<LineBreak> breaks;

    friend bool operator==(const SplitText &, const SplitText &) = default;
};

SplitText splitLines(QStringView text);

// Whether text holds any line break.
bool hasLineBreak(QStringView text);
