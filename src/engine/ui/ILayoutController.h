#pragma once
// Something that sets rectangles from layout sizes: a layout group places
// its children, a size fitter sizes its own object. The canvas calls every
// live controller parents first, all horizontal passes before the vertical
// ones, because wrapped text only knows its height once its width is set.
namespace mk {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

}  // namespace mk
