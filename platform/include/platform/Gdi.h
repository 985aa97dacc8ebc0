// The platform's own GDI: memory device contexts drawing into DIB sections,
// pens and brushes, lines and shapes, fonts and text, enhanced and Windows
// metafiles, and the printer calls shared with memory DCs. It draws into
// memory only and is the same with every window back-end.
//
// Handles (HDC, HBITMAP, HPEN, HBRUSH, HFONT, HENHMETAFILE) are numbers from
// one table, never addresses: a deleted handle is simply unknown, and a call
// with an unknown handle fails or does nothing. A DC and the objects
// selected into it belong to the thread that draws with them; the table
// itself may be used from any thread.
//
// Pixel rules (there is no antialiasing, so the same call touches the same
// pixels on a 16-bit colour DIB and on an 8-bit alpha DIB):
// - Pixel (x, y) covers [x, x+1) x [y, y+1); a shape holds the pixels whose
//   centres (x + 0.5, y + 0.5) lie inside it. Nothing is drawn outside the
//   selected bitmap.
// - A colour is written as the nearest the DIB holds: on a 16-bit BI_RGB DIB
//   (5-5-5, bit 15 always 0) each channel truncated to its top 5 bits; on an
//   8-bit DIB the palette entry nearest in RGB (the first of equals), so a
//   grey colour on the grey palette writes its level. The top byte of a
//   COLORREF (0x02, palette-relative) is ignored.
// - MoveToEx/LineTo with a pen of width 0 or 1: one pixel per step along the
//   major axis, from the start pixel up to but not including the end pixel;
//   the minor coordinate is start + round(step * minor / major), halves
//   rounding away from the start. A zero-length line draws nothing.
// - A pen wider than 1: every pixel whose centre lies within width / 2 of
//   the segment (round ends), end pixel included.
// - FillRect: left <= x < right, top <= y < bottom; an inverted rectangle
//   fills nothing. FrameRect: the one-pixel border just inside that area,
//   drawn with the brush.
// - Ellipse(l, t, r, b) (corners put in order first): centre ((l+r)/2,
//   (t+b)/2), radii ((r-l)/2, (b-t)/2), a pixel inside when its centre is
//   inside or on the ellipse, and never outside [l, r) x [t, b). The pen
//   draws the pixels inside it but not inside the ellipse whose radii are
//   smaller by the pen width (at least 1); the brush fills the rest (the
//   whole shape with NULL_PEN).
// - Polygon and StrokeAndFillPath fill by the alternate (even-odd) rule on
//   pixel centres, each figure closed, then draw the closed outline with the
//   pen by the line rules above.
#pragma once

#include <platform/WinTypes.h>

struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;
using HGDIOBJ = void*;

// Bitmaps.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

#pragma pack(push, 2)
struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: top-down lines
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct CIEXYZ {
    LONG ciexyzX;
    LONG ciexyzY;
    LONG ciexyzZ;
};
struct CIEXYZTRIPLE {
    CIEXYZ ciexyzRed;
    CIEXYZ ciexyzGreen;
    CIEXYZ ciexyzBlue;
};

struct BITMAPV4HEADER {
    DWORD bV4Size;
    LONG bV4Width;
    LONG bV4Height;
    WORD bV4Planes;
    WORD bV4BitCount;
    DWORD bV4V4Compression;
    DWORD bV4SizeImage;
    LONG bV4XPelsPerMeter;
    LONG bV4YPelsPerMeter;
    DWORD bV4ClrUsed;
    DWORD bV4ClrImportant;
    DWORD bV4RedMask;
    DWORD bV4GreenMask;
    DWORD bV4BlueMask;
    DWORD bV4AlphaMask;
    DWORD bV4CSType;
    CIEXYZTRIPLE bV4Endpoints;
    DWORD bV4GammaRed;
    DWORD bV4GammaGreen;
    DWORD bV4GammaBlue;
};
static_assert(sizeof(BITMAPV4HEADER) == 108);

struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
using RGBQUAD = tagRGBQUAD;

// The header (of any of the sizes 40, 108 or 124 named by biSize) and, right
// after it, the colour table.
struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using BITMAPINFO = tagBITMAPINFO;

struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;  // bytes per line, a multiple of 4
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using BITMAP = tagBITMAP;

struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};
using DIBSECTION = tagDIBSECTION;

// CreateDIBSection makes a DIB of 8 bits per pixel (with its colour table;
// biClrUsed 0 means 256 entries) or 16 (BI_RGB 5-5-5), at most
// 32768 pixels a side and 256 MiB. Lines are padded to a multiple of 4
// bytes; the pixel memory is zeroed and stays at the same address until
// DeleteObject. The DC argument is not needed; section and offset must be
// null and 0. Failure answers null (and *bits null).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// GetObject of a DIB section with room for a DIBSECTION fills it; with room
// for a BITMAP only that part. Answers the bytes written, 0 for an unknown
// handle or another kind of object.
int GetObject(HGDIOBJ object, int size, LPVOID out);
// Every call that changed a DIB has finished when it returns (the mini-GDI
// draws synchronously); the window DCs the calling thread holds are put
// into their windows' screen images and shown.
BOOL GdiFlush();

// Device contexts. A memory DC starts with no bitmap (drawing does nothing
// until one is selected), a black pen of width 0, a white brush, the stock
// DEFAULT_GUI_FONT, black text on an opaque white background and the
// current position (0, 0).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// SaveDC answers the new depth of the save stack (1 for the first), 0 on
// failure; RestoreDC(dc, n) goes back to depth n - 1 for n > 0, or by -n
// levels for n < 0.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
// Selects a bitmap, pen, brush or font and answers the one it replaces
// (null on failure).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a bitmap, pen, brush, font; stock objects stay (TRUE). A DC that
// still has the object selected draws nothing with it from then on.
BOOL DeleteObject(HGDIOBJ object);

// Window DCs draw on the window's screen image (the primary surface's
// pixels, platform/VirtualScreen.h) in its format; an image nothing was
// drawn into becomes 5-6-5. The drawing reaches the image and the screen
// at ReleaseDC, EndPaint or GdiFlush; a window resized in between keeps
// its image. ReleaseDC answers 1, or 0 for a DC that is not one of the
// window's. GetDC(nullptr) is the screen's DC: its capabilities are the
// desktop's size and bits per pixel, and drawing on it changes nothing; it
// is released with ReleaseDC(nullptr, dc).
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC dc);

struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;  // the whole client area: handing out WM_PAINT validates it
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using PAINTSTRUCT = tagPAINTSTRUCT;
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint);

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int which);

constexpr int PS_SOLID = 0;
// Only solid pens are made (null for another style); a width of 0 draws one pixel.
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);

// Drawing.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
// Between BeginPath and EndPath, MoveToEx and LineTo build the path's
// figures instead of drawing; StrokeAndFillPath fills and outlines it with
// the brush and pen and discards it.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);

// Stretched copies of DIB pixels (1, 4 or 8 bits with a colour table, 16
// bits 5-5-5, 24 or 32 bits, BI_RGB; bottom-up or top-down) into the DC's
// bitmap or printer page, SRCCOPY only. The source rectangle is clipped to
// the DIB. Every stretch mode samples the nearest source pixel. Answers
// the number of lines copied, 0 on failure.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
int SetStretchBltMode(HDC dc, int mode);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);

// Device capabilities: for a printer DC the page (see Printing.h); for a
// memory DC the selected bitmap's size and 96 dots per inch; for the
// screen's DC the desktop.
constexpr int HORZSIZE = 4;         // printable width in millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;          // printable width in pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;      // dots per inch
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;  // the whole page in pixels
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;  // the printable area's left and top edge on the page
constexpr int PHYSICALOFFSETY = 113;
int GetDeviceCaps(HDC dc, int index);

// Fonts.
//
// CreateFontIndirect finds the face through our own table first (Arial:
// Liberation Sans, Verdana: DejaVu Sans, Courier New: Liberation Mono, Times
// New Roman: Liberation Serif), then through fontconfig's best match, with
// weight (700 and more is bold) and italic; a face without a bold or italic
// style is emboldened or slanted. lfHeight < 0 is the em height in pixels,
// > 0 the cell height (ascent + descent), 0 means 12 pixels em height;
// lfEscapement (tenths of a degree, counter-clockwise) turns the text about
// its start point. Glyphs are monochrome (no antialiasing).
//
// Metric rules (TEXTMETRIC, in pixels at em height E and font units per em
// U): tmAscent = ceil(A x E / U) and tmDescent = ceil(D x E / U) with A, D
// the OS/2 table's Windows ascent and descent (the horizontal header's
// without one); tmHeight = tmAscent + tmDescent; tmInternalLeading =
// tmHeight - E; tmExternalLeading = max(0, round(G x E / U)) with G the
// horizontal header's line gap minus what the Windows ascent and descent add
// over its own ascent and descent; tmAveCharWidth from the OS/2 average
// width (else the width of 'x'), tmMaxCharWidth from the face's bounding
// box. A text extent is the sum of the hinted advances (no kerning) by
// tmHeight. Text bytes are Windows-1252 (platform/TextCodec.h).
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr int LF_FACESIZE = 32;

struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = tagLOGFONTA;
using LOGFONT = LOGFONTA;

struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRICA = tagTEXTMETRICA;
using TEXTMETRIC = TEXTMETRICA;

// The face and em height of the stock DEFAULT_GUI_FONT.
constexpr const char* kDefaultGuiFontFace = "Liberation Sans";
constexpr LONG kDefaultGuiFontHeight = 11;

// Null only when no font at all can be loaded.
HFONT CreateFontIndirect(const LOGFONTA* font);
BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size);

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
// Draws the text with its cell's top-left corner at (x, y) in the text
// colour; in OPAQUE mode the cell (extent by height, turned with the text)
// is filled with the background colour first.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);

constexpr DWORD TRUETYPE_FONTTYPE = 4;
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);
// Calls `proc` once per style of the installed family named `face`
// (compared without regard to case; the four faces of our own table stand
// for their substitutes), or once per installed family for a null face,
// until it answers 0. Answers the last value `proc` answered (1 without calls).
int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data);

// Metafiles.
//
// The bytes are copied and treated as hostile: PlayEnhMetaFile draws the
// records it knows (header, window and viewport origins and extents, map
// mode, save and restore, pens, brushes and fonts with select and delete,
// colours and modes, move and line, rectangles, ellipses, polygons and
// polylines of 16 and 32 bits, text, DIB stretches), skips the others, and
// stops at a record that does not fit the file. A Windows metafile made by
// SetWinMetaFileBits plays the same subset of its own records.
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct SIZEL {
    LONG cx;
    LONG cy;
};

struct tagENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;  // inclusive, in device pixels of the reference device
    RECTL rclFrame;   // inclusive, in 0.01 mm
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
};
using ENHMETAHEADER = tagENHMETAHEADER;

// Null when the bytes do not start with an enhanced metafile header.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// A Windows metafile (without the placeable header) as a metafile handle.
// Its picture is the window rectangle its first records set; the reference
// DC and picture arguments must be null.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const void* picture);
// With a null header answers the header's size; else copies up to `size`
// bytes of it and answers how many. 0 for an unknown handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Draws the picture scaled so that its frame fills `rect`; the DC's state
// is the same afterwards.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
