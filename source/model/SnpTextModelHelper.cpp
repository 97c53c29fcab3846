#include "model/SnpTextModelHelper.h"

#include "ITextModel.h"
#include "InterfacePtr.h"
#include "TextIterator.h"

WideString SnpTextModelHelper::GetWideStringFromTextRange(const InDesign::TextRange& range) {
    WideString text;
    if (!range.IsValid())
        return text;
    InterfacePtr<ITextModel> model(range.QueryModel());
    if (!model)
        return text;

    TextIterator begin(model, range.Start());
    TextIterator end(model, range.End());
    text.Reserve(range.Length());
    // "Before the end" rather than "not at the end": a step over a surrogate
    // pair must not carry the walk past an end that lies inside the pair.
    for (TextIterator iter = begin; iter < end; ++iter) {
        UTF32TextChar character = iter.GetUTF16TextChar();
        if (iter.IsSurrogatePairText())
            character = iter.UTF32Iterator().surro_operStar();
        text.AppendUTF32TextChar(character);
    }
    return text;
}
