#pragma once

// Applying a language: the translation table's column to every window's texts and the message
// catalogue. The frame (first tick, language box) calls it; the language engine, which walks the
// windows by objectName, implements it in a ui/ folder; the composition root sets it on the
// CoreContext. The default leaves the built-in English texts.

namespace quorvel {

class LanguageEngine {
  public:
    virtual ~LanguageEngine() = default;
    // Column of the translation table: 2 English, 3 Chinese, 4 German, 5 Italian, 6 French.
    virtual void ApplyLanguage(int column) = 0;
};

class NoLanguageEngine : public LanguageEngine {
  public:
    void ApplyLanguage(int) override {}
};

}  // namespace quorvel
