// What the game main object and the application ask of the yes/no box, which lives in the
// screens layer above the script: whether it is shown, a question, and its answer.
#pragma once

namespace script {

class YesNoBox {
  public:
    static constexpr int kYes = 1;
    static constexpr int kNo = 3;

    // 1 from the question until the box has faded out.
    virtual int IsShown() const = 0;
    // Asks question type 0..9; 1 asked (or answered yes at once), 0 refused while a question
    // runs.
    virtual int Ask(int type) = 0;
    // The answer once the box is gone (kYes, kNo, 0 none), taken back to 0 so that it reaches
    // only the asker that reads it.
    virtual int TakeAnswer() = 0;

  protected:
    ~YesNoBox() = default;
};

}  // namespace script
