#include "app/form_metrics.h"

#include "app/answer_group.h"
#include "app/designed_layout.h"
#include "app/platform/faces.h"
#include "quiz/texts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace window {

namespace {

constexpr double DesignDensity = 96.0;
constexpr int DesignFontSize = 11; // the form font is 8 points at 96 dpi

// The longest line of a CR-separated text, and its number of lines.
int widestLine(std::string_view text, int& lines) {
    int widest = 0;
    lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        const std::string line(text.substr(start, end - start));
        widest = std::max(widest, static_cast<int>(std::ceil(fl_width(line.c_str()))));
        ++lines;
        start = end + 1;
    }
    return widest;
}

// Whether every text fits its control at the metrics' font size: the label
// texts on the picture and above the answers, the answers beside their marks,
// the captions on their buttons.
bool textsFit(const FormMetrics& m) {
    namespace texts = quiz::texts;
    fl_font(m.font, m.fontSize);
    const int labelWidth = m.px(layout::Client.width) - m.px(layout::Statement.x);
    const int labelLines =
        (m.px(layout::Answers.y) - m.px(layout::Statement.y)) / std::max(1, fl_height());
    auto labelFits = [&](std::string_view text) {
        int lines = 0;
        return widestLine(text, lines) <= labelWidth && lines <= labelLines;
    };
    if (!labelFits(texts::Intro) ||
        !std::all_of(texts::Statements.begin(), texts::Statements.end(), labelFits) ||
        !std::all_of(texts::Verdicts.begin(), texts::Verdicts.end(), labelFits)) {
        return false;
    }
    const int answerRoom =
        AnswerGroup::textRoom(m.px(layout::Answers.width), m.px(layout::AnswerMarkSize));
    for (const auto item : texts::AnswerItems) {
        int lines = 0;
        if (widestLine(item, lines) > answerRoom) {
            return false;
        }
    }
    const int captionRoom = m.px(layout::MainButton.width) - 8;
    for (const auto caption : {texts::CaptionStart, texts::CaptionNext, texts::CaptionResult,
                               texts::CaptionRestart, texts::CaptionExit}) {
        int lines = 0;
        if (widestLine(caption, lines) > captionRoom) {
            return false;
        }
    }
    return true;
}

} // namespace

int FormMetrics::px(int designed) const {
    return static_cast<int>(std::lround(designed * scale));
}

void installBoldFace(const FormMetrics& metrics) {
    if (metrics.boldFace.valid()) {
        // The same name again changes nothing.
        Fl::set_font(metrics.boldFont, metrics.boldFace.get());
    }
}

FormMetrics formMetricsFor(double density) {
    // The first of the layout's faces installed with Cyrillic letters; without
    // one, the last is asked for and fontconfig gives a stand-in.
    const auto faces = platform::layoutFaces();
    const auto chosen = std::find_if(faces.begin(), faces.end(), [](const platform::Face& face) {
        return platform::installed(face.family, "ru");
    });
    const bool layoutFace = chosen != faces.end();
    const platform::Face& face = layoutFace ? *chosen : faces.back();
    FormMetrics m;
    m.font = FL_FREE_FONT;
    m.boldFont = FL_FREE_FONT + 1;
    Fl::set_font(m.font, face.plain);
    Fl::set_font(m.boldFont, face.bold);
    // FLTK's own default face (the error box's) is asked for as "sans", a
    // generic name that only the full font configuration resolves: it is the
    // form's face too.
    if (layoutFace) {
        Fl::set_font(FL_HELVETICA, face.plain);
        Fl::set_font(FL_HELVETICA_BOLD, face.bold);
    }

    m.fontSize = static_cast<int>(std::lround(DesignFontSize * density / DesignDensity));
    if (m.fontSize != DesignFontSize) {
        // The controls follow the new text height, as measured on the face.
        fl_font(m.font, DesignFontSize);
        const int designHeight = fl_height();
        fl_font(m.font, m.fontSize);
        m.scale = designHeight > 0 ? static_cast<double>(fl_height()) / designHeight : 1.0;
    }
    m.label2FontSize = static_cast<int>(std::lround(DesignFontSize * m.scale));
    m.boldFace = std::async(std::launch::deferred, [face, size = m.label2FontSize] {
                     return platform::boldAt(face, size);
                 }).share();
    m.densityFontSize = m.fontSize;
    // A stand-in face may be wider than the layout's: the text gets smaller
    // (the controls keep the density's scale) until it fits. The layout's own
    // faces fit, as the window tests show by what they draw, at 96 and 120
    // dpi; this estimate is stricter (at 120 dpi it finds the longest answer
    // wider than its room) and would shrink every text there, so they are
    // not measured.
    constexpr int SmallestFontSize = 7;
    while (!layoutFace && m.fontSize > SmallestFontSize && !textsFit(m)) {
        --m.fontSize;
    }
    return m;
}

} // namespace window
