// Line edit: one key per iteration (a character typed, then Backspace, in
// turn) through the field's key event, each redrawing the field's GDI
// surface with alpha (background fill, centred text, caret placed), beside
// cairo doing the same per key on an ARGB32 image surface of the field's size
// without antialiasing: fill, measure, draw the text, measure up to the caret.

#include <mediacore/LineEditSprite.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

namespace {

constexpr int kFieldWidth = 240;
constexpr int kFieldHeight = 24;
constexpr int kFontPixels = 14;
constexpr const char* kStartText = "Hallo Welt, ein Name";

void LineEditKey_Kulisse(benchmark::State& state)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    edit->setFont(globalFonts.newFont("DejaVu Sans", kFontPixels, 0, 0.0));
    edit->setSize(kFieldWidth, kFieldHeight);
    edit->setBackgroundColor(0x00F0F0F0, 255);
    edit->setText(kStartText);
    edit->setActive(true);
    bool type = true;
    for (auto _ : state) {
        PRBasic<KeyNotify> key(new KeyNotify(nullptr, type ? uint16_t('x') : kLineEditKeyBackspace, 0, 0, 0));
        int32_t result = 0;
        edit->getProducer().sendCallback(result, kMsgKeyDown, key);
        type = !type;
        benchmark::ClobberMemory();
    }
}

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void LineEditKey_YardstickCairo(benchmark::State& state)
{
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFieldWidth, kFieldHeight));
    std::unique_ptr<cairo_t, CairoDeleter> owner(cairo_create(surface.get()));
    cairo_t* cr = owner.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontPixels);
    std::string text = kStartText;
    bool type = true;
    for (auto _ : state) {
        if (type)
            text += 'x';
        else
            text.pop_back();
        type = !type;
        cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
        cairo_paint(cr);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        const double x = (kFieldWidth - extents.x_advance) / 2;
        const double y = (kFieldHeight - (font.ascent + font.descent)) / 2;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, y + font.ascent);
        cairo_show_text(cr, text.c_str());
        // The caret stands at the end: the prefix up to it is the whole text.
        cairo_text_extents(cr, text.c_str(), &extents);
        benchmark::DoNotOptimize(extents.x_advance);
        cairo_surface_flush(surface.get());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(LineEditKey_Kulisse);
BENCHMARK(LineEditKey_YardstickCairo);
