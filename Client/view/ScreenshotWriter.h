#pragma once

namespace irr
{
class IrrlichtDevice;
}

// The screenshot key: the frame asked for is read back before it is shown and written to
// "screenshots/" as a JPEG named by the engine's real time. Main thread only.
class ScreenshotWriter
{
public:
    // The next frame is written (see writeIfRequested).
    void request() { requested = true; }
    bool isRequested() const { return requested; }
    // Between drawing the frame and showing it: the back buffer is still the frame (the
    // front buffer may be black under Xvfb). True when a picture was written.
    bool writeIfRequested(irr::IrrlichtDevice& device);

private:
    bool requested = false;
};
