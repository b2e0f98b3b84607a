// Lighthouse's four category scores (0 to 100) of one page, as a phone (Lighthouse's
// default: a mid-range phone on a slow 4G network) or as a desktop sees it.
import lighthouse, { desktopConfig } from 'lighthouse';

export async function lighthouseScores(browser, url, formFactor) {
  const tab = await browser.newPage();
  try {
    const flags = {
      logLevel: 'error',
      output: 'json',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    };
    const result = await lighthouse(
      url,
      flags,
      formFactor === 'desktop' ? desktopConfig : undefined,
      tab,
    );
    const scores = {};
    for (const [id, category] of Object.entries(result.lhr.categories)) {
      scores[id] = Math.round((category.score ?? 0) * 100);
    }
    if (result.lhr.runtimeError) scores.error = result.lhr.runtimeError.code;
    return scores;
  } finally {
    await tab.close();
  }
}
