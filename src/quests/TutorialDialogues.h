#pragma once
// The tutorial's dialogues as the tutorial chain sees them: the dialogue system implements this and
// plays a dialogue only where the tutorial applies.
namespace kemet {

class ITutorialDialogues {
  public:
    virtual ~ITutorialDialogues() = default;
    virtual void StartTutorialDialogue(int index) = 0;
};

}  // namespace kemet
