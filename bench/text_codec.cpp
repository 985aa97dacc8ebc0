// Windows-1252 <-> UTF-8 through the engine's tables against converting the
// same German text with glibc's iconv directly.

#include <platform/TextCodec.h>

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <string>

namespace {

// Whole lines are added until 64 KiB are reached, so the text may run a little over but does not
// end inside a line.
std::string germanText()
{
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows. The bytes 0x80, 0x84, 0x93 and 0x96 become three bytes each in UTF-8 and the
    // umlauts two, so the text exercises both lengths.
    const std::string line = "Die Spielst\xE4nde werden gel\xF6scht \x96 \x84Gr\xFC\xDF" "e\x93 kostet 5 \x80.\r\n";
    std::string text;
    while (text.size() < 64 * 1024)
        text += line;
    return text;
}

// outFactor is the most output bytes that one input byte can need; the buffer is allocated for
// that worst case and then cut.
std::string convertWithIconv(iconv_t cd, const std::string& text, size_t outFactor)
{
    std::string out(text.size() * outFactor, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // A call without buffers puts the descriptor back into its initial state, as it is reused for
    // every iteration.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // iconv counts outLeft down as it writes, so the difference is the length produced.
    out.resize(out.size() - outLeft);
    return out;
}

void Cp1252ToUtf8_Kulisse(benchmark::State& state)
{
    const std::string text = germanText();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::cp1252ToUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Cp1252ToUtf8_Kulisse);

void Cp1252ToUtf8_YardstickIconv(benchmark::State& state)
{
    const std::string text = germanText();
    // iconv_open takes the target encoding first. Opening stands outside the loop and is not
    // timed.
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    // No Windows-1252 character needs more than three bytes in UTF-8.
    for (auto _ : state)
        benchmark::DoNotOptimize(convertWithIconv(cd, text, 3));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Cp1252ToUtf8_YardstickIconv);

void Utf8ToCp1252_Kulisse(benchmark::State& state)
{
    // The rate therefore counts UTF-8 bytes, which are more than the Windows-1252 bytes they came
    // from.
    const std::string text = platform::cp1252ToUtf8(germanText());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::utf8ToCp1252(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf8ToCp1252_Kulisse);

void Utf8ToCp1252_YardstickIconv(benchmark::State& state)
{
    const std::string text = platform::cp1252ToUtf8(germanText());
    iconv_t cd = iconv_open("CP1252", "UTF-8");
    // A factor of 1 is enough, since each character takes one byte in Windows-1252 and at least
    // one in UTF-8.
    for (auto _ : state)
        benchmark::DoNotOptimize(convertWithIconv(cd, text, 1));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf8ToCp1252_YardstickIconv);

} // namespace
