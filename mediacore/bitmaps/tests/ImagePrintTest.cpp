/*
 * Prints small bitmaps on a headless printer and checks the platform calls that ImagePrint makes,
 * in their order and with their rectangles. A test gives the ImagePrint a bitmap, may choose a
 * printer by useDefaultPrinter or choosePrinter, calls print, and then reads the recorded calls.
 * The record, the printer list and the queued dialog answers belong to the platform layer and
 * outlive a test, so SetUp resets them. Tests that look at one print alone clear the record just
 * before it.
 */
#include "BitmapTestSupport.h"

#include <mediacore/ImagePrint.h>

#include <platform/PrintDialog.h>
#include <platform/Printing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The headless PDF printer's page: A4 at 300 dpi, 50 pixels of margin.
constexpr LONG kPrintableLeft = 50;
constexpr LONG kPrintableTop = 50;
// With 50 pixels on both sides this gives 2380 + 100 = 2480 across and 3408 + 100 = 3508 down,
// which is A4 at 300 dpi.
constexpr LONG kPrintableWidth = 2380;
constexpr LONG kPrintableHeight = 3408;

class ImagePrinting : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setHeadlessPrinters({}, "");
        platform::clearRecordedPrintCalls();
        platform::clearPrintDialogAnswers();
        // The PDF printer saves into the home folder under the first free
        // "Bild.pdf", "Bild (2).pdf", ...: earlier tests' files go first.
        for (const auto& entry : std::filesystem::directory_iterator(std::getenv("HOME"))) {
            const std::string name = entry.path().filename().string();
            if (name == "Bild.pdf" || (name.rfind("Bild (", 0) == 0 && entry.path().extension() == ".pdf"))
                std::filesystem::remove(entry.path());
        }
    }

    static std::vector<std::string> callNames()
    {
        std::vector<std::string> names;
        for (const platform::PrintCall& call : platform::recordedPrintCalls())
            names.push_back(call.call);
        return names;
    }

    // Returns the first StretchDIBits call, or null if nothing was drawn. The pointer refers to a
    // static copy, so it stays valid when the record is cleared, but the next successful search
    // overwrites it.
    static const platform::PrintCall* stretch()
    {
        static platform::PrintCall found;
        for (const platform::PrintCall& call : platform::recordedPrintCalls())
            if (call.call == "StretchDIBits") {
                found = call;
                return &found;
            }
        return nullptr;
    }
};

// A margin that leaves a printable area of width x height in the top-left part of the page.
MSPoint marginFor(LONG width, LONG height)
{
    // The margin is taken off both sides, hence the halves: an area of 2000 x 3000 needs (2380 -
    // 2000) / 2 = 190 and (3408 - 3000) / 2 = 204. The difference must be even, or the division
    // drops a pixel and the area comes out one larger than asked.
    return MSPoint((kPrintableWidth - width) / 2, (kPrintableHeight - height) / 2);
}

TEST_F(ImagePrinting, FitsAndCentresTheImageInThePrintableArea)
{
    struct Case {
        LONG w, h, areaWidth, areaHeight;
        float scale;
        LONG x, y, targetWidth, targetHeight;  // x, y from the area's corner
    };
    // The smaller ratio decides the fit: 200 x 100 in 2000 x 3000 allows factors 10 and 30, so the
    // target is 2000 x 1000 with (3000 - 1000) / 2 = 1000 above it. Scale 0 keeps this size, while
    // 2 halves it to 1000 x 500, centred at x = 500 and y = 1250. So a larger scale prints a
    // smaller image.
    constexpr Case kCases[] = {
        {200, 100, 2000, 3000, 0.0f, 0, 1000, 2000, 1000},
        {100, 200, 2000, 2000, 0.0f, 500, 0, 1000, 2000},
        {200, 100, 2000, 3000, 2.0f, 500, 1250, 1000, 500},
        {100, 200, 2000, 2000, 2.0f, 750, 500, 500, 1000},
        {3, 3, 2000, 3000, 0.0f, 0, 500, 2000, 2000},
    };
    for (const Case& c : kCases) {
        // Without this, stretch() would find the first row's call again in every later row.
        platform::clearRecordedPrintCalls();
        PRBasic<RBitmap> bitmap(makeBitmap(4, c.w, c.h).release());
        ImagePrint print;
        print.setImage(bitmap);
        ASSERT_TRUE(print.useDefaultPrinter("Bild"));
        const MSPoint margin = marginFor(c.areaWidth, c.areaHeight);
        print.print(0, margin, c.scale);
        const MSRect area = print.getPrintRect();
        EXPECT_EQ(area.x2 - area.x1, c.areaWidth);
        EXPECT_EQ(area.y2 - area.y1, c.areaHeight);
        const platform::PrintCall* call = stretch();
        ASSERT_NE(call, nullptr) << c.w << "x" << c.h;
        // The table counts from the corner of the printable area, while the recorded target uses
        // the coordinates of getPrintRect, so the corner is added.
        EXPECT_EQ(call->target.left, area.x1 + c.x) << c.w << "x" << c.h << " / " << c.scale;
        EXPECT_EQ(call->target.top, area.y1 + c.y) << c.w << "x" << c.h << " / " << c.scale;
        EXPECT_EQ(call->target.right - call->target.left, c.targetWidth) << c.w << "x" << c.h << " / " << c.scale;
        EXPECT_EQ(call->target.bottom - call->target.top, c.targetHeight) << c.w << "x" << c.h << " / " << c.scale;
        EXPECT_EQ(call->source.left, 0);
        EXPECT_EQ(call->source.top, 0);
        EXPECT_EQ(call->source.right, c.w);
        EXPECT_EQ(call->source.bottom, c.h);
        EXPECT_EQ(call->stretchMode, HALFTONE);
    }
}

TEST_F(ImagePrinting, PrintableRectangleIsThePagesPrintableAreaLessTheMargin)
{
    PRBasic<RBitmap> bitmap(makeBitmap(4, 2, 2).release());
    ImagePrint print;
    print.setImage(bitmap);
    // A negative margin counts as none and does not extend the area beyond what the printer can
    // reach. No printer was chosen, so print sets up the default one itself.
    print.print(0, MSPoint(-5, -5), 0.0f);
    EXPECT_EQ(print.getPrintRect(), MSRect(kPrintableLeft, kPrintableTop, kPrintableLeft + kPrintableWidth,
                                           kPrintableTop + kPrintableHeight));
    platform::clearRecordedPrintCalls();
    // 1190 from both sides leaves a width of 0 while the height stays at 3408; one empty dimension
    // is enough to stop the print.
    print.print(0, MSPoint(kPrintableWidth / 2, 0), 0.0f);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"OpenPrinterA", "DocumentPropertiesA", "DocumentPropertiesA",
                                                     "ClosePrinter", "CreateDCA", "DeleteDC"}))
        << "an empty rectangle starts no document; the earlier print's DC goes";
}

TEST_F(ImagePrinting, ImageWithoutWidthOrHeightPrintsNothing)
{
    for (const MSPoint size : {MSPoint(0, 10), MSPoint(10, 0)}) {
        // The bitmap has a format and a base size but is never created, so print has to return
        // before it touches any pixels. Unlike with an empty rectangle, not even the printer is
        // opened.
        PRBasic<RBitmap> bitmap(new RBitmap);
        bitmap->setFormat(stdFormat(4));
        bitmap->setBaseSize(size);
        ImagePrint print;
        print.setImage(bitmap);
        print.print(0, MSPoint(0, 0), 0.0f);
        EXPECT_TRUE(platform::recordedPrintCalls().empty()) << size.x << "x" << size.y;
    }
    // An ImagePrint without any image is accepted as well and does nothing.
    ImagePrint nothing;
    nothing.print(0, MSPoint(0, 0), 1.0f);
    EXPECT_TRUE(platform::recordedPrintCalls().empty());
}

TEST_F(ImagePrinting, PrintingMakesTheImageChunky24BitWithItsColoursAndSavesAPdf)
{
    PRBasic<RBitmap> bitmap(makeBitmap(4, 5, 4).release());
    bitmap->setPixel(MSPoint(1, 2), RGB(0xF8, 0x0C, 0x41), 0, 0.0f);
    bitmap->setPixel(MSPoint(4, 3), RGB(0x08, 0xFD, 0xF7), 0, 0.0f);
    ImagePrint print;
    print.setImage(bitmap);
    ASSERT_TRUE(print.useDefaultPrinter("Bild"));
    print.print(0, MSPoint(0, 0), 0.0f);
    // The conversion happens in the caller's own bitmap, not in a copy: the format and pixels read
    // here belong to the object passed to setImage.
    EXPECT_EQ(bitmap->getFormat().getColorDepth(), 24);
    EXPECT_EQ(bitmap->getFormat().getColorInterleave(), kInterleaveChunky);
    EXPECT_EQ(bitmap->getFormat().getStruct(), 0);
    EXPECT_EQ(bitmap->getPixel(MSPoint(1, 2)), RGB(0xF8, 0x0C, 0x41));
    EXPECT_EQ(bitmap->getPixel(MSPoint(4, 3)), RGB(0x08, 0xFD, 0xF7));
    // The record also contains the calls of useDefaultPrinter, since it was last cleared in SetUp.
    // The device context must exist before the document starts, and the file is saved only after
    // EndDoc.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"OpenPrinterA", "DocumentPropertiesA", "DocumentPropertiesA",
                                                     "ClosePrinter", "CreateDCA", "StartDocA", "StartPage",
                                                     "StretchDIBits", "EndPage", "EndDoc", "saved"}));
    // The last call is "saved", and its text is the path of the finished PDF, named after the
    // title given to useDefaultPrinter.
    const std::string saved = platform::recordedPrintCalls().back().text;
    EXPECT_EQ(std::filesystem::path(saved).filename(), "Bild.pdf");
    EXPECT_GT(std::filesystem::file_size(saved), 0u);
}

TEST_F(ImagePrinting, ConfirmedSetupDialogPrintsOnItsPrinterAndACancelledOneOnTheDefault)
{
    platform::setHeadlessPrinters({"Laser"}, "");
    PRBasic<RBitmap> bitmap(makeBitmap(4, 4, 4).release());
    ImagePrint print;
    print.setImage(bitmap);

    platform::pushPrintDialogAnswer({"Laser", true});
    EXPECT_TRUE(print.choosePrinter("Karte", 0));
    // Every bit of the mask must be set in the request; further flags are allowed.
    EXPECT_EQ(platform::lastPrintDialogRequest().flags & 0x14000Cu, 0x14000Cu);
    // Drops the calls made while choosing, so the first one left belongs to print. With a
    // confirmed printer that is CreateDCA, with no lookup of a default printer before it.
    platform::clearRecordedPrintCalls();
    print.print(0, MSPoint(0, 0), 0.0f);
    ASSERT_FALSE(platform::recordedPrintCalls().empty());
    EXPECT_EQ(platform::recordedPrintCalls().front().call, "CreateDCA");
    EXPECT_EQ(platform::recordedPrintCalls().front().text, "Laser");
    ASSERT_NE(stretch(), nullptr);

    // The same ImagePrint had "Laser" confirmed before. Cancelling discards that choice too, so
    // the next print looks up the default printer and begins with OpenPrinterA.
    platform::pushPrintDialogAnswer({"Laser", false});
    EXPECT_FALSE(print.choosePrinter("Karte", 0));
    platform::clearRecordedPrintCalls();
    print.print(0, MSPoint(0, 0), 0.0f);
    ASSERT_FALSE(platform::recordedPrintCalls().empty());
    EXPECT_EQ(platform::recordedPrintCalls().front().call, "OpenPrinterA");
    EXPECT_EQ(platform::recordedPrintCalls().front().text, platform::kPdfPrinter);
}

} // namespace
