// The benchmarks' paged document: each page holds a story frame, a caption
// frame and two placed pictures (a PNG and a JPEG), two pages a spread.
#pragma once

#include <string>

#include "testing/DocumentBuilder.h"

// `story` followed by the page's number is each page's story.
inline pagehost::Document PagedDocument(int pages, const std::string& story, const std::string& png,
                                        const std::string& jpg) {
    pagehost::DocumentBuilder builder;
    for (int p = 0; p < pages; ++p) {
        builder.Story(story + std::to_string(p));
        builder.Story("Caption " + std::to_string(p));
    }
    for (int p = 0; p < pages; ++p) {
        if (p % 2 == 0)
            builder.Spread(2);
        builder.OnPage(p % 2)
            .TextFrame({36, 36, 576, 300}, 2 * p)
            .TextFrame({36, 720, 576, 756}, 2 * p + 1)
            .ImageFrame({36, 320, 300, 700}, {png})
            .ImageFrame({312, 320, 576, 700}, {jpg});
    }
    return builder.Build();
}
