#include "app/form_metrics.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double DesignDensity = 96.0;
constexpr int DesignFontSize = 11; // the form font is 8 points at 96 dpi

bool faceInstalled(const char* family) {
    if (FcInit() == FcFalse) {
        return false;
    }
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) {
        return false;
    }
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

} // namespace

int FormMetrics::px(int designed) const {
    return static_cast<int>(std::lround(designed * scale));
}

double screenDensity() {
    if (const char* xft = XGetDefault(fl_display, "Xft", "dpi")) {
        char* end = nullptr;
        const double dpi = std::strtod(xft, &end);
        if (end != xft && dpi >= 24.0 && dpi <= 960.0) {
            return dpi;
        }
    }
    const int screen = fl_screen;
    const int mm = DisplayHeightMM(fl_display, screen);
    if (mm <= 0) {
        return DesignDensity;
    }
    const double dpi = DisplayHeight(fl_display, screen) * 25.4 / mm;
    return dpi >= 24.0 && dpi <= 960.0 ? dpi : DesignDensity;
}

FormMetrics formMetricsFor(double density) {
    // FLTK's Xft font names start with a style letter: ' ' plain, 'B' bold.
    const bool classic = faceInstalled("MS Sans Serif");
    FormMetrics m;
    m.font = FL_FREE_FONT;
    m.boldFont = FL_FREE_FONT + 1;
    Fl::set_font(m.font, classic ? " MS Sans Serif" : " Liberation Sans");
    Fl::set_font(m.boldFont, classic ? "BMS Sans Serif" : "BLiberation Sans");

    m.fontSize = static_cast<int>(std::lround(DesignFontSize * density / DesignDensity));
    if (m.fontSize != DesignFontSize) {
        // The controls follow the new text height, as measured on the face.
        fl_font(m.font, DesignFontSize);
        const int designHeight = fl_height();
        fl_font(m.font, m.fontSize);
        m.scale = designHeight > 0 ? static_cast<double>(fl_height()) / designHeight : 1.0;
    }
    m.label2FontSize = static_cast<int>(std::lround(DesignFontSize * m.scale));
    return m;
}
