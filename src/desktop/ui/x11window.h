#pragma once

// What only the X11 window manager and compositor can be asked or told, for the windows that
// are not ordinary clients. Off X11 the calls change nothing.

class QWindow;

namespace X11Window {

// Leaves a window out of the taskbar, the pager and the window switcher. Called before the
// window is mapped (the window manager reads the state then); Qt keeps it when it maps.
void setSkipsTaskbarAndPager(QWindow* window);

// Whether a compositing manager runs on the display, so that a window's alpha shows; always
// true off X11, where every display server composites.
bool isCompositing();

} // namespace X11Window
