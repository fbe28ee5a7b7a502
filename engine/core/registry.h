#pragma once
// Behaviour classes that scene data may name, by name. The game lists its classes in one file.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Behaviour;

class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    struct Entry {
        Factory make;
        std::vector<std::string> operations;
        std::vector<std::string> fields;
    };

    template <class T>
    BehaviourRegistry& add(const std::string& name) {
        return add<T>(name, [] { return std::make_unique<T>(); });
    }
    /// Adds class T under `name`, each one made by `make`: one class registered under several
    /// names, each made with its own settings (the motion effects).
    template <class T>
    BehaviourRegistry& add(const std::string& name, Factory make) {
        Entry e{std::move(make), T::operationTable().names(), {}};
        for (auto& f : T::fieldTable().entries()) e.fields.push_back(f.name);
        m_entries[name] = std::move(e);
        return *this;
    }
    const Entry* find(const std::string& name) const {
        auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Entry>& entries() const { return m_entries; }

private:
    std::map<std::string, Entry> m_entries;
};

/// The engine's own behaviours (the on-screen button).
void registerEngineBehaviours(BehaviourRegistry& r);

}  // namespace eng
