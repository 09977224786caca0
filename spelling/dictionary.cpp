#include "dictionary.h"

#include <enchant.h>

namespace {

// Past this many words the answers are forgotten, so that a long note of unusual words cannot
// grow the memory without end.
constexpr qsizetype KnownWordsLimit = 200'000;

} // namespace

struct Dictionary::Enchant
{
    Enchant(EnchantBroker *broker, EnchantDict *dict) : broker(broker), dict(dict) {}
    Enchant(const Enchant &) = delete;
    Enchant &operator=(const Enchant &) = delete;
    ~Enchant()
    {
        enchant_broker_free_dict(broker, dict);
        enchant_broker_free(broker);
    }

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
    EnchantBroker *broker = enchant_broker_init();
    if (broker == nullptr)
        return nullptr;
    for (const QString &wanted : languages) {
        const QByteArray tag = wanted.toUtf8();
        if (enchant_broker_dict_exists(broker, tag.constData()) == 0)
            continue;
        if (EnchantDict *dict = enchant_broker_request_dict(broker, tag.constData()))
            return std::unique_ptr<Dictionary>(
                new Dictionary(std::make_unique<Enchant>(broker, dict), wanted));
    }
    enchant_broker_free(broker);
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
    const bool correct = enchant_dict_check(m_enchant->dict, bytes.constData(), bytes.size()) == 0;
    if (m_known.size() >= KnownWordsLimit)
        m_known.clear();
    m_known.insert(key, correct);
    return correct;
}

QStringList Dictionary::suggestions(QStringView word) const
{
    const QByteArray bytes = word.toUtf8();
    size_t count = 0;
    char **found = enchant_dict_suggest(m_enchant->dict, bytes.constData(), bytes.size(), &count);
    QStringList suggestions;
    for (size_t i = 0; i < count; ++i)
        suggestions << QString::fromUtf8(found[i]);
    if (found != nullptr)
        enchant_dict_free_string_list(m_enchant->dict, found);
    return suggestions;
}

void Dictionary::add(QStringView word)
{
    const QByteArray bytes = word.toUtf8();
    enchant_dict_add(m_enchant->dict, bytes.constData(), bytes.size());
    m_known.insert(word.toString(), true);
}
