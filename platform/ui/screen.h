// The screen: size in pixels, dots per inch, safe area, orientation.
#pragma once

namespace platform {

class Screen {
 public:
  int width = 1080;
  int height = 1920;
};

}  // namespace platform
