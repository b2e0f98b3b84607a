// The page's style sheet and scripts as files of their own: each script must parse as a
// script, and the style sheet must come through the browser's parser whole, every rule
// kept and every declaration taken (a vendor property that Chromium does not know, such
// as -webkit-overflow-scrolling, excepted).
//   node page_assets_check.mjs STYLE.css SCRIPT.js...
import { readFileSync } from 'node:fs';
import vm from 'node:vm';
import { launchBrowser } from './page_tools.mjs';

const [stylePath, ...scriptPaths] = process.argv.slice(2);
const problems = [];

for (const scriptPath of scriptPaths) {
  try {
    new vm.Script(readFileSync(scriptPath, 'utf8'), { filename: scriptPath });
  } catch (error) {
    problems.push(`${scriptPath}: ${error.message}`);
  }
}

// The style rules of the source in order, each with the property names it declares; a
// group rule (@media) counts as a rule and its rules follow it.
function sourceRules(text) {
  const rules = [];
  let depth = 0;
  let start = 0;
  const open = [];
  text = text.replace(/\/\*[\s\S]*?\*\//g, (comment) => ' '.repeat(comment.length));
  for (let k = 0; k < text.length; k++) {
    const c = text[k];
    if (c === '"' || c === "'") {
      k = text.indexOf(c, k + 1);
      if (k < 0) {
        problems.push(`${stylePath}: a string that does not end`);
        break;
      }
    } else if (c === '{') {
      const prelude = text.slice(start, k).trim();
      const rule = { prelude, group: prelude.startsWith('@'), names: [] };
      rules.push(rule);
      open.push(rule);
      depth++;
      start = k + 1;
    } else if (c === '}') {
      const rule = open.pop();
      if (!rule) {
        problems.push(`${stylePath}: a "}" that closes nothing`);
        break;
      }
      if (!rule.group) {
        for (const declaration of text.slice(start, k).split(';')) {
          const name = declaration.split(':')[0].trim();
          if (name) rule.names.push(name);
        }
      }
      depth--;
      start = k + 1;
    }
  }
  if (depth !== 0) problems.push(`${stylePath}: ${depth} blocks left open`);
  return rules;
}

const style = readFileSync(stylePath, 'utf8');
const expected = sourceRules(style);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><title>style</title><style></style>');
  const parsed = await page.evaluate((css) => {
    document.querySelector('style').textContent = css;
    const rules = [];
    const walk = (list) => {
      for (const rule of list) {
        if (rule.style) {
          rules.push({ prelude: rule.selectorText, group: false, style: rule.style, rule });
        } else {
          rules.push({ prelude: rule.conditionText, group: true });
        }
        if (rule.cssRules) walk(rule.cssRules);
      }
    };
    walk(document.styleSheets[0].cssRules);
    return rules.map((rule) => ({ prelude: rule.prelude, group: rule.group }));
  }, style);
  if (parsed.length !== expected.length) {
    problems.push(`${stylePath}: ${expected.length} rules written, the browser kept ${parsed.length}`);
  }
  const missing = await page.evaluate((rules) => {
    const found = [];
    const flat = [];
    const walk = (list) => {
      for (const rule of list) {
        flat.push(rule);
        if (rule.cssRules) walk(rule.cssRules);
      }
    };
    walk(document.styleSheets[0].cssRules);
    rules.forEach((rule, k) => {
      const kept = flat[k];
      if (!kept || !kept.style) return;
      for (const name of rule.names) {
        if (/^-(webkit|moz|ms)-/.test(name) && !(name in kept.style)) continue;
        // A shorthand that a later longhand overrides has no value of its own, only its
        // longhands.
        const longhands = Array.from(kept.style).filter((taken) => taken.startsWith(`${name}-`));
        if (kept.style.getPropertyValue(name) === '' && longhands.length === 0) {
          found.push(`${kept.selectorText} { ${name} }`);
        }
      }
    });
    return found;
  }, expected);
  for (const declaration of missing) {
    problems.push(`${stylePath}: the browser did not take ${declaration}`);
  }
} finally {
  await browser.close();
}

for (const problem of problems) console.log(problem);
if (problems.length > 0) process.exit(1);
console.log(`${stylePath}: ${expected.length} rules kept whole; ${scriptPaths.join(', ')} parse`);
