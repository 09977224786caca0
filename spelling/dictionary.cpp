#include "dictionary.h"

#include <QLibrary>

#include <enchant.h>

#include <optional>

namespace {

// Past this many words the answers are forgotten, so that a long note of unusual words cannot
// grow the memory without end.
constexpr qsizetype KnownWordsLimit = 200'000;

// Enchant's calls, from its library loaded with the first dictionary rather than linked:
// linked, it cost every start-up about 1.5 M instructions of the dynamic linker's before the
// first paint, for a dictionary that is opened only after it.
struct EnchantCalls
{
    decltype(&enchant_broker_init) brokerInit;
    decltype(&enchant_broker_free) brokerFree;
    decltype(&enchant_broker_dict_exists) brokerDictExists;
    decltype(&enchant_broker_request_dict) brokerRequestDict;
    decltype(&enchant_broker_free_dict) brokerFreeDict;
    decltype(&enchant_dict_check) dictCheck;
    decltype(&enchant_dict_suggest) dictSuggest;
    decltype(&enchant_dict_free_string_list) dictFreeStringList;
    decltype(&enchant_dict_add) dictAdd;
};

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The library of the Enchant release built against (its major version), never unloaded; none
// when it is not installed.
std::optional<EnchantCalls> loadEnchant()
{
    QLibrary library(QStringLiteral("enchant-2"), 2);
    EnchantCalls calls{};
    if (!library.load() || !resolve(library, "enchant_broker_init", calls.brokerInit) ||
        !resolve(library, "enchant_broker_free", calls.brokerFree) ||
        !resolve(library, "enchant_broker_dict_exists", calls.brokerDictExists) ||
        !resolve(library, "enchant_broker_request_dict", calls.brokerRequestDict) ||
        !resolve(library, "enchant_broker_free_dict", calls.brokerFreeDict) ||
        !resolve(library, "enchant_dict_check", calls.dictCheck) ||
        !resolve(library, "enchant_dict_suggest", calls.dictSuggest) ||
        !resolve(library, "enchant_dict_free_string_list", calls.dictFreeStringList) ||
        !resolve(library, "enchant_dict_add", calls.dictAdd))
        return std::nullopt;
    return calls;
}

} // namespace

struct Dictionary::Enchant
{
    Enchant(const EnchantCalls &calls, EnchantBroker *broker, EnchantDict *dict)
        : calls(calls), broker(broker), dict(dict)
    {}
    Enchant(const Enchant &) = delete;
    Enchant &operator=(const Enchant &) = delete;
    ~Enchant()
    {
        calls.brokerFreeDict(broker, dict);
        calls.brokerFree(broker);
    }

    EnchantCalls calls;
    EnchantBroker *broker;
    EnchantDict *dict;
};

QStringList dictionaryLanguages(const QLocale &desktop)
{
    QStringList languages;
    if (desktop.language() != QLocale::C) {
        languages << desktop.name();
        languages << desktop.name().section(u'_', 0, 0);
    }
    languages << QStringLiteral("fr_FR") << QStringLiteral("fr");
    languages.removeDuplicates();
    return languages;
}

std::unique_ptr<Dictionary> Dictionary::open(const QStringList &languages)
{
    const std::optional<EnchantCalls> calls = loadEnchant();
    if (!calls)
        return nullptr;
    EnchantBroker *broker = calls->brokerInit();
    if (broker == nullptr)
        return nullptr;
    for (const QString &wanted : languages) {
        const QByteArray tag = wanted.toUtf8();
        if (calls->brokerDictExists(broker, tag.constData()) == 0)
            continue;
        if (EnchantDict *dict = calls->brokerRequestDict(broker, tag.constData()))
            return std::unique_ptr<Dictionary>(
                new Dictionary(std::make_unique<Enchant>(*calls, broker, dict), wanted));
    }
    calls->brokerFree(broker);
    return nullptr;
}

Dictionary::Dictionary(std::unique_ptr<Enchant> enchant, QString language)
    : m_enchant(std::move(enchant)), m_language(std::move(language))
{}

Dictionary::~Dictionary() = default;

const QString &Dictionary::language() const
{
    return m_language;
}

bool Dictionary::isCorrect(QStringView word) const
{
    const QString key = word.toString();
    if (const auto known = m_known.constFind(key); known != m_known.cend())
        return *known;
    const QByteArray bytes = key.toUtf8();
    const bool correct =
        m_enchant->calls.dictCheck(m_enchant->dict, bytes.constData(), bytes.size()) == 0;
    if (m_known.size() >= KnownWordsLimit)
        m_known.clear();
    m_known.insert(key, correct);
    return correct;
}

QStringList Dictionary::suggestions(QStringView word) const
{
    const QByteArray bytes = word.toUtf8();
    size_t count = 0;
    char **found =
        m_enchant->calls.dictSuggest(m_enchant->dict, bytes.constData(), bytes.size(), &count);
    QStringList suggestions;
    for (size_t i = 0; i < count; ++i)
        suggestions << QString::fromUtf8(found[i]);
    if (found != nullptr)
        m_enchant->calls.dictFreeStringList(m_enchant->dict, found);
    return suggestions;
}

void Dictionary::add(QStringView word)
{
    const QByteArray bytes = word.toUtf8();
    m_enchant->calls.dictAdd(m_enchant->dict, bytes.constData(), bytes.size());
    m_known.insert(word.toString(), true);
}
