#pragma once
// The panel of an open lesson card as the game sees it: the world keeps the open one and closes
// it when the run ends, without knowing the triggers that open it or the screen that draws it.
#include <string>

namespace game::tutorial {

// The open card as the game sees it.
class Panel {
  public:
    virtual ~Panel() = default;
    // Takes everything of the panel away, its listeners and hints included; at most once.
    virtual void cleanUp() = 0;
    virtual const std::string& tutorialID() const = 0;
    // The page shown, from 1, and the card's number of pages.
    virtual int page() const = 0;
    virtual int pages() const = 0;
    // Whether it takes touches yet (about 125 ms after it opened) and has not been dismissed.
    virtual bool listening() const = 0;
};

}  // namespace game::tutorial
