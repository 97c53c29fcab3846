// PdfData: the PDF rendition of one save, passed by value from the PDF step
// to the layout part of the description.
#pragma once

#include <string>

#include "PMTypes.h"

#if PAGELUME_WITH_PDF

class PdfData {
public:
    // Base64 text of the whole PDF file; empty when the step is off or failed.
    std::string m_base64;
    // Always 0; nobody reads them.
    int32 m_reserved1 = 0;
    int32 m_reserved2 = 0;
};

#endif  // PAGELUME_WITH_PDF
