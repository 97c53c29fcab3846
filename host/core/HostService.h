// HostService<T>: the one T of the running host, made on first use and dropped
// by a shutdown hook, so that any plug-in objects it holds go before the
// plug-ins' libraries close. A file keeps its service in a namespace-scope
// HostService and answers T::Of(host) through Get.
#pragma once

#include <memory>
#include <utility>

#include "core/Host.h"

namespace pagehost {

template <typename T>
class HostService {
public:
    // The service; the first call makes it with `make()`, which returns a
    // std::unique_ptr<T>. When `make` throws, nothing is kept and nothing is
    // hooked, so the next call tries again.
    template <typename Make>
    T& Get(Host& host, Make&& make) {
        return Get(host, std::forward<Make>(make), [](T&) {});
    }

    // As above; the shutdown hook hands the service to `beforeDrop` first.
    template <typename Make, typename BeforeDrop>
    T& Get(Host& host, Make&& make, BeforeDrop beforeDrop) {
        if (!fService) {
            fService = make();
            host.AddShutdownHook([this, beforeDrop] {
                if (fService)
                    beforeDrop(*fService);
                fService.reset();
            });
        }
        return *fService;
    }

private:
    std::unique_ptr<T> fService;
};

}  // namespace pagehost
