// GDI drawing into engine images beside cairo drawing the same on a
// CAIRO_FORMAT_RGB16_565 image surface, both without antialiasing, in one
// run: a line of text at a pixel size, and solid rectangle and ellipse fills
// of a side. Kulisse draws on a 640x480 GdiBitmap without alpha and, as
// KulisseAlpha, with its alpha plane (every call drawn twice).

#include <mediacore/GdiBitmap.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

namespace {

// Draws the same text line, rectangle and ellipse through GdiBitmap and through cairo, registered
// with equal arguments so that their times can be compared. The Kulisse benchmarks go through two
// shared runners, which take a bitmap from canvas() and differ by the alpha flag and, for shapes,
// by the member function passed in. The cairo ones draw on a CairoCanvas, whose constructor fixes
// colour, font face and antialiasing. Canvas and font are set up before the timed loop, so they
// don't count, and ClobberMemory makes the compiler treat the pixels as read after every pass.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The same sentence in Windows-1252 and in UTF-8.
constexpr const char* kLine1252 = "Der schnelle braune Fuchs springt \xFC" "ber den faulen Hund";
// The literal is split after \xBC because a hex escape swallows all hex digits that follow it, and
// the b and e of "ber" are hex digits.
constexpr const char* kLineUtf8 = "Der schnelle braune Fuchs springt \xC3\xBC" "ber den faulen Hund";

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

class CairoCanvas {
public:
    CairoCanvas()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight)), cr(cairo_create(surface.get()))
    {
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr.get(), 0.9, 0.4, 0.1);
        cairo_font_options_t* options = cairo_font_options_create();
        // Glyphs take their antialiasing from the font options; cairo_set_antialias covers only
        // filled and stroked shapes.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr.get(), options);
        // cairo_set_font_options has copied the options, so they can be freed here.
        cairo_font_options_destroy(options);
        cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_t* get() const { return cr.get(); }
    void flush() const { cairo_surface_flush(surface.get()); }

private:
    // Must stay declared before cr: members are initialised in this order and cr is created from
    // surface. Destruction runs in reverse, so the context goes first.
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface;
    std::unique_ptr<cairo_t, CairoDeleter> cr;
};

std::unique_ptr<GdiBitmap> canvas(bool alpha)
{
    auto g = std::make_unique<GdiBitmap>();
    g->setSize(MSPoint(kWidth, kHeight), alpha);
    // The same orange as in CairoCanvas: 230, 100 and 25 of 255 are about 0.9, 0.4 and 0.1.
    g->setColor(RGB(230, 100, 25), 255);
    g->setFillColor(RGB(230, 100, 25), 200);
    return g;
}

void textLineKulisse(benchmark::State& state, bool alpha)
{
    auto g = canvas(alpha);
    g->setFont(globalFonts.newFont("DejaVu Sans", static_cast<LONG>(state.range(0)), 0, 0.0));
    for (auto _ : state) {
        g->text(10, 200, kLine1252);
        benchmark::ClobberMemory();
    }
}
void TextLine_Kulisse(benchmark::State& state) { textLineKulisse(state, false); }
void TextLine_KulisseAlpha(benchmark::State& state) { textLineKulisse(state, true); }

void TextLine_YardstickCairo(benchmark::State& state)
{
    CairoCanvas c;
    cairo_set_font_size(c.get(), static_cast<double>(state.range(0)));
    for (auto _ : state) {
        // cairo places text by its baseline, hence the added pixel size: at 24 the baseline lies
        // at 224. cairo_show_text advances the current point, so without this call every pass
        // would write further to the right.
        cairo_move_to(c.get(), 10, 200 + static_cast<double>(state.range(0)));
        cairo_show_text(c.get(), kLineUtf8);
        c.flush();
        benchmark::ClobberMemory();
    }
}

// A filled square of the benchmark's side, drawn by a GdiBitmap shape call.
void shapeFillKulisse(benchmark::State& state, bool alpha, void (GdiBitmap::*shape)(LONG, LONG, LONG, LONG))
{
    auto g = canvas(alpha);
    const LONG side = static_cast<LONG>(state.range(0));
    for (auto _ : state) {
        (g.get()->*shape)(20, 20, 20 + side, 20 + side);
        benchmark::ClobberMemory();
    }
    // Items are the pixels of the enclosing square, 65536 a pass at side 256. Ellipses are counted
    // the same way although they cover only about 79 percent of it.
    state.SetItemsProcessed(state.iterations() * side * side);
}
void RectFill_Kulisse(benchmark::State& state) { shapeFillKulisse(state, false, &GdiBitmap::rect); }
void RectFill_KulisseAlpha(benchmark::State& state) { shapeFillKulisse(state, true, &GdiBitmap::rect); }
void EllipseFill_Kulisse(benchmark::State& state) { shapeFillKulisse(state, false, &GdiBitmap::ellipse); }
void EllipseFill_KulisseAlpha(benchmark::State& state) { shapeFillKulisse(state, true, &GdiBitmap::ellipse); }

// The same square filled by cairo, its path made by `path`.
void shapeFillCairo(benchmark::State& state, void (*path)(cairo_t*, double side))
{
    CairoCanvas c;
    const double side = static_cast<double>(state.range(0));
    for (auto _ : state) {
        cairo_new_path(c.get());
        path(c.get(), side);
        cairo_fill(c.get());
        c.flush();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
void RectFill_YardstickCairo(benchmark::State& state)
{
    shapeFillCairo(state, [](cairo_t* cr, double side) { cairo_rectangle(cr, 20, 20, side, side); });
}
void EllipseFill_YardstickCairo(benchmark::State& state)
{
    shapeFillCairo(state, [](cairo_t* cr, double side) {
        // Fits the circle into the square that the GdiBitmap call gets: side 32 gives centre 36
        // and radius 16, so it reaches from 20 to 52.
        cairo_arc(cr, 20 + side / 2, 20 + side / 2, side / 2, 0, 6.283185307179586);
    });
}

} // namespace

BENCHMARK(TextLine_Kulisse)->Arg(12)->Arg(24);
BENCHMARK(TextLine_KulisseAlpha)->Arg(12)->Arg(24);
BENCHMARK(TextLine_YardstickCairo)->Arg(12)->Arg(24);
BENCHMARK(RectFill_Kulisse)->Arg(32)->Arg(256);
BENCHMARK(RectFill_KulisseAlpha)->Arg(32)->Arg(256);
BENCHMARK(RectFill_YardstickCairo)->Arg(32)->Arg(256);
BENCHMARK(EllipseFill_Kulisse)->Arg(32)->Arg(256);
BENCHMARK(EllipseFill_KulisseAlpha)->Arg(32)->Arg(256);
BENCHMARK(EllipseFill_YardstickCairo)->Arg(32)->Arg(256);
