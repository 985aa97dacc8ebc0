// The demo's command line. Every option is a flag "--name=value", so none is
// taken for a file to open:
//   --frames=N          run N frames on the manual clock (40 ms each), then
//                       end (headless) or hold (SDL); headless default 300
//   --move=F:X,Y        move the mouse to (X,Y) before frame F (headless)
//   --click=F:X,Y       move there and click the left button before frame F
//                       (headless)
//   --out=FOLDER        write presented frames there as frame-NNNN.bmp
//   --save=F[,F...]     the frames written (default: the last one)
//   --after-click=N     SDL with a frame count: frames run after the first
//                       real click (default 25)
//   --data=FOLDER       the data folder (default: share/kulisse/demo beside
//                       the program's bin folder)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptedMouse {
    int32_t frame = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool click = false;
};

struct DemoOptions {
    int32_t frames = 0;  // 0: none given
    std::vector<ScriptedMouse> mouse;
    std::string out;
    std::vector<int32_t> save;
    int32_t afterClick = 25;
    std::string data;

    // Reads one flag without its leading dashes; false for an unknown flag
    // or a malformed value.
    bool parse(const std::string& flag);
    // Whether frame `frame` of a run of `last` frames is written.
    bool saves(int32_t frame, int32_t last) const;
};
