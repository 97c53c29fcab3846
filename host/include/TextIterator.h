// TextIterator: walks a story character by character. It holds the story
// with a reference. Where the story holds surrogate pairs (the iterator marks
// it: IsSurrogatePairText), one step covers a whole pair and reading the
// character joins it; elsewhere a character is one UTF-16 unit. Positions are
// story indices, kept between 0 and the story's total length (the end).
#pragma once

#include "ITextModel.h"
#include "InterfacePtr.h"
#include "WideString.h"

class TextIterator {
public:
    TextIterator() = default;
    TextIterator(const ITextModel* model, int32 position)
        : fModel(model, UseDefaultIID()), fTotal(fModel ? fModel->TotalLength() : 0) {
        fPairs = fModel && fModel->HoldsSurrogatePairs();
        fPosition = Clamp(position);
    }

    int32 Position() const { return fPosition; }
    bool16 IsSurrogatePairText() const { return fPairs ? kTrue : kFalse; }
    bool IsAtEnd() const { return fPosition >= fTotal; }

    // The units from the position on, code point by code point.
    WideStringConstUTF32Iter UTF32Iterator() const {
        int32 count = 0;
        const UTF16TextChar* at = Units(count);
        return WideStringConstUTF32Iter(at, at ? at + count : at);
    }
    // The unit at the position; 0 at the end.
    UTF16TextChar GetUTF16TextChar() const {
        int32 count = 0;
        const UTF16TextChar* at = Units(count);
        return at && count > 0 ? *at : 0;
    }
    // The character at the position; 0 at the end.
    UTF32TextChar operator*() const {
        return fPairs ? UTF32Iterator().surro_operStar() : GetUTF16TextChar();
    }

    TextIterator& operator++() {
        if (IsAtEnd())
            return *this;
        const bool pair = fPairs && UTF32Iterator().surro_operStar() > 0xFFFF;
        fPosition = Clamp(fPosition + (pair ? 2 : 1));
        return *this;
    }
    TextIterator operator++(int) {
        TextIterator before = *this;
        ++*this;
        return before;
    }

    bool operator==(const TextIterator& o) const { return fPosition == o.fPosition; }
    bool operator!=(const TextIterator& o) const { return fPosition != o.fPosition; }
    bool operator<(const TextIterator& o) const { return fPosition < o.fPosition; }

private:
    int32 Clamp(int32 position) const {
        return position < 0 ? 0 : (position > fTotal ? fTotal : position);
    }
    // The units from the position to the end of the stretch the model holds
    // in one piece. The stretch is asked for once and kept while the
    // position stays inside it.
    const UTF16TextChar* Units(int32& count) const {
        count = 0;
        if (!fModel || IsAtEnd())
            return nullptr;
        if (!fStretch || fPosition < fStretchStart || fPosition >= fStretchStart + fStretchCount) {
            fStretchStart = fPosition;
            fStretch = fModel->GetUnits(fPosition, fStretchCount);
            if (!fStretch)
                fStretchCount = 0;
        }
        if (!fStretch)
            return nullptr;
        count = fStretchStart + fStretchCount - fPosition;
        return fStretch + (fPosition - fStretchStart);
    }

    InterfacePtr<ITextModel> fModel;
    int32 fTotal = 0;
    int32 fPosition = 0;
    bool fPairs = false;
    mutable const UTF16TextChar* fStretch = nullptr;
    mutable int32 fStretchStart = 0;
    mutable int32 fStretchCount = 0;
};
