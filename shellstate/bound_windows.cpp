#include "shellstate/bound_windows.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

enum class Owner { File, Sheet, Session };

struct Binding {
    QPointer<QWidget> window;
    QPointer<QWidget> sheet;
    Owner owner = Owner::File;

    // The window closed on its own, or its sheet went without its close.
    bool orphaned() const { return !window || (owner == Owner::Sheet && !sheet); }
};

std::vector<Binding>& bindings()
{
    static std::vector<Binding> bound;
    return bound;
}

// Closes the bound windows that `closes` picks, and those left orphaned.
template <typename Pick>
void closeBound(Pick closes)
{
    std::vector<Binding> closing;
    std::vector<Binding> staying;
    for (Binding& binding : bindings())
        (binding.orphaned() || closes(binding) ? closing : staying).push_back(std::move(binding));
    bindings() = std::move(staying);
    // Closed once the list is settled: a window's close may bind or close another.
    for (const Binding& binding : closing) {
        if (binding.window)
            binding.window->close();
    }
}

void bind(QWidget* window, QWidget* sheet, Owner owner)
{
    auto& bound = bindings();
    const auto same = [window](const Binding& binding) { return binding.window == window; };
    bound.erase(std::remove_if(bound.begin(), bound.end(), same), bound.end());
    bound.push_back({window, sheet, owner});
}

} // namespace

void BindToSheet(QWidget* window, QWidget* sheet)
{
    bind(window, sheet, Owner::Sheet);
}

void BindToFile(QWidget* window)
{
    bind(window, nullptr, Owner::File);
}

void BindToSession(QWidget* window)
{
    bind(window, nullptr, Owner::Session);
}

void CloseWindowsOfSheet(QWidget* sheet)
{
    closeBound([sheet](const Binding& binding) { return binding.owner == Owner::Sheet && binding.sheet == sheet; });
}

void CloseWindowsOfFile()
{
    closeBound([](const Binding& binding) { return binding.owner != Owner::Session; });
}

void CloseWindowsOfSession()
{
    closeBound([](const Binding& binding) { return binding.owner == Owner::Session; });
}
