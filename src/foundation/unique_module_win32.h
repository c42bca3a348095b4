// Owns a loaded library and frees it on every path.
#pragma once
#include <windows.h>

#include <utility>

class UniqueModule {
public:
    UniqueModule() = default;
    explicit UniqueModule(HMODULE module) : module_(module) {}
    // Loads the library by name (nullptr inside when it cannot be loaded).
    explicit UniqueModule(const char* name) : module_(LoadLibraryA(name)) {}
    ~UniqueModule() { Reset(); }
    UniqueModule(UniqueModule&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
    UniqueModule& operator=(UniqueModule&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.module_, nullptr));
        return *this;
    }
    UniqueModule(const UniqueModule&) = delete;
    UniqueModule& operator=(const UniqueModule&) = delete;

    HMODULE Get() const { return module_; }
    bool Valid() const { return module_ != nullptr; }
    void Reset(HMODULE module = nullptr) {
        if (module_ != nullptr) FreeLibrary(module_);
        module_ = module;
    }
    // The entry point as the caller's function type; nullptr when it is missing.
    template <typename Function>
    Function Proc(const char* entry) const {
        FARPROC proc = module_ != nullptr ? GetProcAddress(module_, entry) : nullptr;
        // void (*)() converts to any function type without a cast-function-type warning.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
    }

private:
    HMODULE module_ = nullptr;
};
