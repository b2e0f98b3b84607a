// Lighthouse's four category scores (0 to 100) and the layout shift (CLS) of one page, as
// a phone (Lighthouse's default: a mid-range phone on a slow 4G network) or as a desktop
// sees it, measured as the Lighthouse command line measures: in a Chromium of its own,
// started by chrome-launcher with its default flags on a fresh profile, which Lighthouse
// drives by its port. (A tab of a browser that puppeteer started measures otherwise: its
// flags hide the scroll bars, and a page whose growing height brings the scroll bar in
// shifts under Lighthouse's command line but not there.)
import lighthouse, { desktopConfig } from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { findChromium } from './page_tools.mjs';

export async function lighthouseScores(url, formFactor) {
  const chrome = await chromeLauncher.launch({
    chromePath: findChromium(),
    chromeFlags: ['--headless=new', '--no-sandbox'],
    logLevel: 'error',
  });
  try {
    const flags = {
      port: chrome.port,
      logLevel: 'error',
      output: 'json',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    };
    const result = await lighthouse(
      url,
      flags,
      formFactor === 'desktop' ? desktopConfig : undefined,
    );
    const scores = {};
    for (const [id, category] of Object.entries(result.lhr.categories)) {
      scores[id] = Math.round((category.score ?? 0) * 100);
    }
    scores.cls = result.lhr.audits['cumulative-layout-shift'].numericValue ?? 1;
    if (result.lhr.runtimeError) scores.error = result.lhr.runtimeError.code;
    return scores;
  } finally {
    await chrome.kill();
  }
}
